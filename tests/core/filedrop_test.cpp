// Files dropped onto the skin window, through the toolkit's drop events of the real program
// on fake services.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "drop/filedrop.h"
#include "tests/support/app_fixture.h"

using coretest::App;

namespace {

struct Dropping : App {
    Dropping() {
        start();
        movies = path(QStringLiteral("movies"));
        QDir().mkpath(movies + QStringLiteral("/sub"));
        for (const char* n : {"b.swf", "a.SWF", "c.avi", "notes.txt", ".hidden.swf"})
            put(movies + '/' + QString::fromLatin1(n));
        put(movies + QStringLiteral("/sub/deep.swf"));
        reports.lines.clear();
    }
    static void put(const QString& p) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("FWS");
    }
    bool over(const QStringList& files) {
        bool accept = false;
        obh().OLEDragOver(files, accept);
        return accept;
    }
    void drop(const QStringList& files) { obh().OLEDragDrop(files); }
    QString m(const char* name) const { return movies + '/' + QString::fromLatin1(name); }
    QString movies;
};

}  // namespace

TEST(FileDrop, OnlyMoviesFoldersPlaylistsAndSkinsAreTaken) {
    Dropping d;
    const QString pln = d.file(QStringLiteral("x.PLN"), "-1\r\n");
    const QString skin = d.writeSkin(QStringLiteral("other"));
    struct Case {
        QStringList files;
        bool taken;
    };
    const Case cases[] = {
        {{d.m("b.swf")}, true},
        {{d.m("a.SWF")}, true},
        {{d.movies}, true},
        {{pln}, true},
        {{skin}, true},
        {{d.m("notes.txt")}, false},
        {{d.m("c.avi")}, false},  // a movie is a *.swf; folders give what the browser lists
        {{d.m("missing.swf")}, false},
        {{}, false},
        {{d.m("notes.txt"), d.m("b.swf")}, true},
        {{pln, d.m("b.swf")}, true},
        {{pln, skin}, false},  // each only by itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.over(c.files), c.taken) << c.files.join(',').toStdString();
}

TEST(FileDrop, MoviesAndFoldersAreAppendedInOrderAsAddAndTheBrowserDo) {
    Dropping d;
    d.addEntries({QStringLiteral("/m/first.swf")});
    d.obh().List(1).setListIndex(0);
    d.flash().calls.clear();
    d.drop({d.m("b.swf"), d.movies, d.m("notes.txt")});
    EXPECT_EQ(d.paths(), QStringList({"/m/first.swf", d.m("b.swf"), d.m("a.SWF"), d.m("b.swf"),
                                      d.m("c.avi")}));
    EXPECT_EQ(d.names(),
              QStringList({"1. first.swf", "2. b.swf", "3. a.SWF", "4. b.swf", "5. c.avi"}));
    // Nothing becomes current and nothing plays; the file that is not taken is said.
    EXPECT_EQ(d.obh().List(1).ListIndex(), 0);
    EXPECT_TRUE(d.flash().calls.filter("Movie=").isEmpty());
    ASSERT_EQ(d.reports.lines.size(), 1);
    EXPECT_TRUE(d.reports.lines[0].startsWith(d.m("notes.txt")));
}

TEST(FileDrop, APlaylistByItselfReplacesThePlaylist) {
    Dropping d;
    d.addEntries({QStringLiteral("/m/old.swf")});
    const QString pln = d.file(QStringLiteral("two.pln"),
                               "1\r\n\"/p/x.swf\"\r\n\"7. x.swf\"\r\n\"/p/y.swf\"\r\n"
                               "\"8. y.swf\"\r\n");
    d.drop({pln, d.m("b.swf")});  // not by itself: the movie only
    EXPECT_EQ(d.paths(), QStringList({"/m/old.swf", d.m("b.swf")}));
    EXPECT_EQ(d.reports.lines.size(), 1);
    d.drop({pln});
    EXPECT_EQ(d.paths(), QStringList({"/p/x.swf", "/p/y.swf"}));
    EXPECT_EQ(d.names(), QStringList({"7. x.swf", "8. y.swf"}));
    EXPECT_EQ(d.obh().List(1).ListIndex(), -1);
    // A file that reads as nothing leaves the playlist as it is.
    const QString bad = d.file(QStringLiteral("bad.pln"), "not a number\r\n");
    d.drop({bad});
    EXPECT_EQ(d.paths(), QStringList({"/p/x.swf", "/p/y.swf"}));
}

TEST(FileDrop, ASkinIsAppliedAsOneChosenInTheOptionsDialog) {
    Dropping d;
    d.addEntries({QStringLiteral("/m/a.swf"), QStringLiteral("/m/b.swf")});
    const QString skin = d.writeSkin(QStringLiteral("other"));
    d.flash().calls << QStringLiteral("before the drop");
    d.drop({skin});
    EXPECT_EQ(d.opt().namesk, skin);
    EXPECT_FALSE(d.flash().calls.contains("before the drop"));  // the window was rebuilt
    EXPECT_TRUE(d.obh().Visible());
    // The playlist comes back through pl.plw with its first entry current.
    EXPECT_EQ(d.paths(), QStringList({"/m/a.swf", "/m/b.swf"}));
    EXPECT_EQ(d.obh().List(1).ListIndex(), 0);
    // Not stored until the dialog's OK: its Cancel goes back to the stored skin.
    d.opt().Command2_Click();
    EXPECT_NE(d.opt().namesk, skin);
}
