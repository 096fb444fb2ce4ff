/*
 * Exercises the playlist commands on a real skin window whose dialogs and player are fakes. The
 * playlist lives in two list boxes, one for paths and one for names, and a row number means the
 * same entry in both, so the tests check that commands change them together. Entries reach the
 * lists by appending, by loading a file chosen in a dialog, or from pl.plw in the harness folder,
 * which a skin load also reads. Later tests follow the width of the video pane as the playlist
 * column is hidden and shown, in a window and in full screen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>

#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_flash.h"
#include "platform/toolkit/toolkit.h"
#include "playlist/entries.h"
#include "playlist/playlistfile.h"
#include "tests/support/skin_fixture.h"

using skintest::Harness;
using skintest::SkinDir;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A skin window built from the small test skin, with fake dialogs.
struct Playlist : ::testing::Test {
    // Must be declared before the references below, whose initialisers reach into it.
    Harness h;
    SkinDir d;
    platform::FakeDialogs& dialogs = h.dialogs;
    FrmOBH& w = *h.obh;
    int clicks = 0;

    // The skin files have to be on disk before the window loads them.
    void SetUp() override {
        d.writeSkin(skintest::smallSkin());
        d.smallSkinPictures();
        w.sLoad(d.s2p());
        // Count the click notifications that selection changes raise.
        auto click = w.List.Click;
        // The earlier handler is copied and called from the new one, so the window still reacts to
        // selection changes while they are counted.
        w.List.Click = [this, click](int i) {
            ++clicks;
            if (click) click(i);
        };
    }
    // Rows here and in names() belong together by index; a test that fills one directly must fill
    // the other too.
    tk::ListBox& paths() { return w.List(0); }
    tk::ListBox& names() { return w.List(1); }
    bool add(const QString& p) { return playlist::append(paths(), names(), p, h.reports); }
    void addThree() {
        for (const char* p : {"/m/a.swf", "C:\\films\\b.swf", "c.swf"}) add(u(p));
    }
    QString plw() const { return h.folder.path() + QStringLiteral("/pl.plw"); }
    QString file(const char* name) const { return h.folder.path() + QLatin1Char('/') + u(name); }
};

}  // namespace

// A new entry's number is the row count at that moment plus one, and later deletions do not
// renumber. With three entries and the second deleted, two rows remain, so the next entry becomes
// 3 as well and the list shows two entries numbered 3.
TEST_F(Playlist, EntriesAreNumberedAtAdditionAndKeepTheirGaps) {
    addThree();
    EXPECT_EQ(names().rows(), QStringList({u("1. a.swf"), u("2. b.swf"), u("3. c.swf")}));
    // delfile works on the current row of the names list, so a row is selected first.
    names().setListIndex(1);
    w.delfile();
    add(u("/m/d.swf"));
    EXPECT_EQ(names().rows(), QStringList({u("1. a.swf"), u("3. c.swf"), u("3. d.swf")}));
    EXPECT_EQ(paths().rows(), QStringList({u("/m/a.swf"), u("c.swf"), u("/m/d.swf")}));
    // Appending never moves the current entry.
    EXPECT_EQ(names().ListIndex(), 1);
}

TEST_F(Playlist, DeleteMovesToTheFollowingEntryOrToNone) {
    addThree();
    names().setListIndex(0);
    // Selecting the row above may itself raise a click; only those caused by the deletion should
    // count.
    clicks = 0;
    w.delfile();
    EXPECT_EQ(names().ListIndex(), 0);
    EXPECT_EQ(names().List(0), u("2. b.swf"));
    EXPECT_GE(clicks, 1);  // the scroll thumbs follow the new selection

    // Two entries are left, so row 1 is the last; nothing follows it, and the selection becomes -1
    // instead of moving back.
    names().setListIndex(1);
    w.delfile();  // the last entry
    EXPECT_EQ(names().ListIndex(), -1);
    EXPECT_EQ(names().ListCount(), 1);

    w.delfile();  // nothing current: nothing changes
    EXPECT_EQ(names().ListCount(), 1);
    EXPECT_EQ(paths().ListCount(), 1);
}

TEST_F(Playlist, ClearEmptiesBothListsAndLeavesPlaybackAlone) {
    addThree();
    names().setListIndex(2);
    auto* flash = static_cast<platform::FakeFlash*>(w.ShockwaveFlash1.get());
    // The fake player records the calls it receives, so an unchanged number of records after
    // clearing means playback was not touched.
    const auto callsBefore = flash->calls.size();
    w.clear();
    EXPECT_EQ(paths().ListCount(), 0);
    EXPECT_EQ(names().ListCount(), 0);
    EXPECT_EQ(names().ListIndex(), -1);
    EXPECT_EQ(flash->calls.size(), callsBefore);
}

TEST_F(Playlist, RefusesPathsThatCannotBeStoredAndAFullPlaylist) {
    // The playlist file encloses paths in double quotes, so a path that contains one is refused
    // before either list changes.
    EXPECT_FALSE(add(u("/m/say \"hi\".swf")));
    EXPECT_EQ(names().ListCount(), 0);
    EXPECT_EQ(paths().ListCount(), 0);

    // The rows are added directly, bypassing append, to bring both lists exactly to the limit; the
    // next append is then the first one too many.
    for (int i = 0; i < playlist::kMaxEntries; ++i) {
        paths().AddItem(QStringLiteral("/m/x.swf"));
        names().AddItem(QStringLiteral("x"));
    }
    EXPECT_FALSE(add(u("/m/one-too-many.swf")));
    EXPECT_EQ(names().ListCount(), playlist::kMaxEntries);
    EXPECT_EQ(paths().ListCount(), playlist::kMaxEntries);
}

TEST_F(Playlist, SaveAppendsPlnAlwaysAndACancelWritesNothing) {
    addThree();
    // These are the answers the fake dialog gives in turn; the empty one stands for a cancelled
    // dialog.
    dialogs.files = {file("x.pln"), QString()};
    w.savpl();
    EXPECT_EQ(dialogs.calls.back(), u("save|*.pln|*.pln"));
    EXPECT_FALSE(QFile::exists(file("x.pln")));
    // The extension is added even to a name that already has it, so x.pln becomes x.pln.pln.
    const auto r = playlist::read(file("x.pln.pln"));
    ASSERT_TRUE(r.complete());
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[1].path, u("C:\\films\\b.swf"));
    EXPECT_EQ(r.entries[1].name, u("2. b.swf"));

    const auto before = QDir(h.folder.path()).entryList(QDir::Files);
    w.savpl();  // cancelled
    EXPECT_EQ(QDir(h.folder.path()).entryList(QDir::Files), before);
}

// Loading replaces the rows instead of adding to them, and the names come from the file as stored:
// 5 and 9 are not renumbered to 1 and 2. The old selection is dropped too, since its row number
// would now point to a different entry.
TEST_F(Playlist, LoadReplacesThePlaylistAndSelectsNothing) {
    add(u("/old.swf"));
    names().setListIndex(0);
    ASSERT_TRUE(playlist::write(file("two.pln"),
                                {{u("/a.swf"), u("5. a.swf")}, {u("/b.swf"), u("9. b.swf")}}));
    dialogs.files = {file("two.pln")};
    w.lodpl();
    EXPECT_EQ(dialogs.calls.back(), u("open|*.pln|*.pln"));
    EXPECT_EQ(names().rows(), QStringList({u("5. a.swf"), u("9. b.swf")}));
    EXPECT_EQ(paths().rows(), QStringList({u("/a.swf"), u("/b.swf")}));
    EXPECT_EQ(names().ListIndex(), -1);

    w.lodpl();  // cancelled
    EXPECT_EQ(names().ListCount(), 2);
}

TEST_F(Playlist, ALoadThatReadsNothingKeepsThePlaylist) {
    addThree();
    QFile bad(file("bad.pln"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The count line is not a number, so no entry can be read even though a path follows.
    bad.write("many\r\n\"/a.swf\"\r\n");
    bad.close();
    // An unreadable file and a missing one must both leave the lists as they were, which means the
    // old rows may be cleared only after reading has given something usable.
    for (const QString& name : {file("bad.pln"), file("missing.pln")}) {
        dialogs.files = {name};
        w.lodpl();
        EXPECT_EQ(names().ListCount(), 3) << name.toStdString();
        EXPECT_EQ(paths().List(2), u("c.swf"));
    }
}

TEST_F(Playlist, ALoadOfACutFileKeepsTheEntriesReadCompletely) {
    addThree();
    QFile cut(file("cut.pln"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Three entries are promised, but the file ends after the second path. Only the first has both
    // its lines; keeping the lone path would leave the two lists with different lengths.
    cut.write("2\r\n\"/a.swf\"\r\n\"1. a.swf\"\r\n\"/b.swf\"\r\n");
    cut.close();
    dialogs.files = {file("cut.pln")};
    w.lodpl();
    EXPECT_EQ(names().rows(), QStringList({u("1. a.swf")}));
    EXPECT_EQ(paths().rows(), QStringList({u("/a.swf")}));
}

TEST_F(Playlist, SvskdWritesTheEmptyPlaylistAsMinusOne) {
    w.svskd();
    QFile f(plw());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("-1\r\n"));
    // ...which loads back as nothing.
    addThree();
    dialogs.files = {plw()};
    w.lodpl();
    // A count of -1 is a valid empty playlist, so this load does replace the three entries, unlike
    // a load that fails.
    EXPECT_EQ(names().ListCount(), 0);
    EXPECT_EQ(paths().ListCount(), 0);
}

// Relies on a file system that tells upper from lower case, where PL.PLW and pl.plw are two files.
TEST_F(Playlist, LoskdAppendsPlPlwOnlyUnderItsExactName) {
    ASSERT_TRUE(playlist::write(h.folder.path() + QStringLiteral("/PL.PLW"),
                                {{u("/wrong.swf"), u("1. wrong.swf")}}));
    add(u("/here.swf"));
    w.loskd();
    EXPECT_EQ(names().ListCount(), 1);

    ASSERT_TRUE(playlist::write(plw(), {{u("/a.swf"), u("1. a.swf")}}));
    w.loskd();
    // loskd adds to the rows already there and keeps stored numbers, which is why two entries are
    // numbered 1.
    EXPECT_EQ(names().rows(), QStringList({u("1. here.swf"), u("1. a.swf")}));
    EXPECT_EQ(names().ListIndex(), -1);
}

// The entries survive a skin load, but the selection does not: row 2 was current before, and row 0
// is afterwards.
TEST_F(Playlist, ASkinLoadBringsTheEntriesBackWithTheFirstCurrent) {
    addThree();
    names().setListIndex(2);
    w.sLoad(d.s2p());
    EXPECT_EQ(names().rows(), QStringList({u("1. a.swf"), u("2. b.swf"), u("3. c.swf")}));
    EXPECT_EQ(paths().List(1), u("C:\\films\\b.swf"));
    EXPECT_EQ(names().ListIndex(), 0);
}

TEST_F(Playlist, APlPlwThatCannotBeReadLosesNothingOnASkinLoad) {
    QFile f(plw());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two entries are promised and the second path breaks off before its closing quote, so just
    // the first entry comes back.
    f.write("1\r\n\"/a.swf\"\r\n\"1. a.swf\"\r\n\"/b");  // cut in the middle
    f.close();
    w.sLoad(d.s2p());
    EXPECT_EQ(names().rows(), QStringList({u("1. a.swf")}));
    EXPECT_EQ(names().ListIndex(), 0);
}

// A pl.plw that cannot be read whole is kept as pl.plw.bad before svskd replaces it, so the
// entries it held are not lost; a FIFO in its place is refused at once.
TEST_F(Playlist, APlPlwThatCannotBeReadWholeIsKeptAsBad) {
    const QByteArray cases[] = {
        "lots\r\n\"/a.swf\"\r\n\"1. a.swf\"\r\n",             // unusable count
        "2\r\n\"/a.swf\"\r\n\"1. a.swf\"\r\n\"/b.swf\"\r\n",  // cut short
    };
    for (const QByteArray& bytes : cases) {
        // Removes the copy left by the previous case, which could otherwise hide that this case
        // made none.
        QFile::remove(plw() + ".bad");
        QFile f(plw());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // Empties both lists so that the skin load starts without entries from the previous case.
        names().Clear();
        paths().Clear();
        h.reports.lines.clear();
        w.sLoad(d.s2p());
        const std::string err = h.reports.text();
        EXPECT_NE(err.find("pl.plw.bad"), std::string::npos) << err;
        // Saving now overwrites pl.plw, so from here on the damaged bytes can be found only in the
        // copy, which must match them exactly.
        w.svskd();
        QFile bad(plw() + ".bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly)) << bytes.constData();
        EXPECT_EQ(bad.readAll(), bytes);
    }
}

// A *.pln that is a FIFO or a link to a device is refused at once and the playlist stays.
TEST_F(Playlist, ALoadOfSomethingElseThanAFileKeepsThePlaylist) {
    addThree();
    const QString fifo = file("fifo.pln"), zero = file("zero.pln");
    // With no writer at the other end, an ordinary blocking open of this FIFO for reading would
    // never return.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The link leads to a device that never reaches an end, so the check has to look at the link's
    // target, not at the link itself.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString& name : {fifo, zero}) {
        dialogs.files.push_back(name);
        h.reports.lines.clear();
        w.lodpl();  // would wait for a writer, or read for ever
        const std::string err = h.reports.text();
        EXPECT_NE(err.find("not a regular file; the playlist is unchanged"), std::string::npos)
            << err;
        EXPECT_EQ(names().ListCount(), 3);
    }
}

// Unlike the dialog's load command, this function adds to the lists. It returns false for a file
// that cannot be read and then leaves the rows alone.
TEST_F(Playlist, LoadPlaylistFileAppendsStoredEntries) {
    add(u("/first.swf"));
    ASSERT_TRUE(playlist::write(file("l.pln"), {{u("/a.swf"), u("1. a.swf")}}));
    EXPECT_TRUE(playlist::loadPlaylistFile(file("l.pln"), paths(), names(), h.reports));
    EXPECT_EQ(names().rows(), QStringList({u("1. first.swf"), u("1. a.swf")}));
    EXPECT_FALSE(playlist::loadPlaylistFile(file("none.pln"), paths(), names(), h.reports));
    EXPECT_EQ(names().ListCount(), 2);
}

// With the column shown, the pane spans from the left edge piece to the divider. Hidden, it
// reaches to the right edge piece, so its width is the window's less both edges. Only the pane
// changes; the list and the divider stay where they are and are covered by it.
TEST_F(Playlist, PlWidensThePaneOverTheColumnAndBack) {
    const float divider = w.Pict(8).Left(), left = w.Pict(4).Width();
    const float listLeft = w.List(1).Left();
    ASSERT_EQ(w.VEKR.Width(), divider - left);
    w.Pl();
    EXPECT_TRUE(w.plhide);
    EXPECT_EQ(w.VEKR.Width(), w.Width() - left - w.Pict(5).Width());
    EXPECT_EQ(w.List(1).Left(), listLeft);  // the column itself does not move
    EXPECT_EQ(w.Pict(8).Left(), divider);
    w.Pl();
    EXPECT_FALSE(w.plhide);
    EXPECT_EQ(w.VEKR.Width(), divider - left);
}

TEST_F(Playlist, PlInFullScreenUsesTheScreenWidthOrTheDivider) {
    w.full();
    ASSERT_NE(w.WindowState(), tk::StateNormal);
    // Sizes are in twips, 15 to a pixel, so a screen 1920 pixels wide gives 28800.
    const float screen = float(tk::Toolkit::instance().screenSizePx().width() * 15);
    w.Pl();
    EXPECT_EQ(w.VEKR.Width(), screen);
    w.Pl();
    // The left edge's width is not subtracted here, as it is in a window, because in full screen
    // the pane takes up that room too.
    EXPECT_EQ(w.VEKR.Width(), w.Pict(8).Left());
}

TEST_F(Playlist, AHiddenColumnStaysHiddenInFullScreenAndAfter) {
    w.Pl();
    w.full();
    const float screen = float(tk::Toolkit::instance().screenSizePx().width() * 15);
    EXPECT_EQ(w.VEKR.Width(), screen);
    // The second call leaves full screen; the pane must return to its wide size between the two
    // edge pieces, not to the narrow one.
    w.full();
    EXPECT_EQ(w.VEKR.Width(), w.Pict(5).Left() - w.Pict(4).Width());
}

// After the load the flag still says hidden while the column is visible. The next Pl() therefore
// clears the flag without changing the width, and it takes one more call to hide the column again.
TEST_F(Playlist, ASkinLoadShowsTheColumnButKeepsPlhide) {
    w.Pl();
    w.sLoad(d.s2p());
    EXPECT_TRUE(w.plhide);
    const float narrow = w.Pict(8).Left() - w.Pict(4).Width();
    EXPECT_EQ(w.VEKR.Width(), narrow);
    w.Pl();  // only keeps the column shown
    EXPECT_FALSE(w.plhide);
    EXPECT_EQ(w.VEKR.Width(), narrow);
}
