#include <gtest/gtest.h>
#include <QFile>

#include "platform/fakes/fake_flash.h"
#include "settings/record.h"
#include "tests/support/skin_fixture.h"

using skintest::Harness;
using skintest::SkinDir;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

struct Reload : ::testing::Test {
    Harness h;
    SkinDir d;
    FrmOBH& w = *h.obh;
    void SetUp() override {
        d.writeSkin(skintest::smallSkin());
        d.smallSkinPictures();
        w.sLoad(d.s2p());
    }
    void addThree() {
        for (const char* p : {"/m/a.swf", "/m/b.swf", "/m/c.swf"}) h.addEntry(u(p));
    }
    QStringList rows() const { return w.List(1).rows(); }
};

}  // namespace

TEST_F(Reload, KeepsPlacePlaylistWithEntryZeroSelectedAndVolume) {
    w.Move(4500, 2250.5f);
    addThree();
    w.List(1).setListIndex(2);
    w.vol(0.5);
    const QStringList before = rows();
    w.sLoad(d.s2p());
    EXPECT_EQ(w.Left(), 4500);
    EXPECT_EQ(w.Top(), 2250.5f);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(w.List(0).ListCount(), 3);
    EXPECT_EQ(w.List(0).List(1), u("/m/b.swf"));
    EXPECT_EQ(w.List(1).ListIndex(), 0);
    EXPECT_EQ(w.volume, Decimal::fromRaw(5000));
    EXPECT_TRUE(QFile::exists(h.folder.path() + QStringLiteral("/pl.plw")));
}

TEST_F(Reload, AnEmptiedPlaylistComesBackAsLastWritten) {
    addThree();
    w.sLoad(d.s2p());  // writes pl.plw with the three entries
    w.clear();
    w.sLoad(d.s2p());  // an empty playlist is not written
    EXPECT_EQ(w.List(1).ListCount(), 3);
    EXPECT_EQ(w.List(1).ListIndex(), 0);
}

TEST_F(Reload, LeftEdgeBeyondSixteenBitsIsKept) {
    w.Move(40000, 300);
    w.sLoad(d.s2p());
    EXPECT_EQ(w.Left(), 40000);
}

TEST_F(Reload, FullScreenEndsAndTheWindowReturnsToItsPlace) {
    w.Move(1500, 1200);
    w.setWindowState(tk::StateMaximized);
    w.sLoad(d.s2p());
    EXPECT_EQ(w.WindowState(), tk::StateNormal);
    EXPECT_EQ(w.Left(), 1500);
    EXPECT_EQ(w.Top(), 1200);
    EXPECT_EQ(w.Width(), 6000);
}

TEST_F(Reload, EveryElementAndTheMovieOfThePreviousSkinGo) {
    auto* flash = static_cast<platform::FakeFlash*>(w.ShockwaveFlash1.get());
    flash->setMovie(QStringLiteral("/m/a.swf"));
    skin::SkinFile s = skintest::smallSkin();
    s.buttons.resize(1);
    s.captions.clear();
    s.vSliders.clear();
    d.writeSkin(s);
    w.sLoad(d.s2p());
    EXPECT_EQ(w.nBtn, 1);
    EXPECT_FALSE(w.BTN.exists(2));
    EXPECT_FALSE(w.BTN3.exists(2));
    EXPECT_EQ(w.Label.count(), 1);
    EXPECT_EQ(w.VS.count(), 1);
    ASSERT_NE(w.ShockwaveFlash1, nullptr);
    EXPECT_TRUE(static_cast<platform::FakeFlash*>(w.ShockwaveFlash1.get())->movie.isEmpty());
    EXPECT_EQ(w.ShockwaveFlash1->container(), &w.VEKR);
}

TEST_F(Reload, StateOfOtherPartsIsNotTouched) {
    w.playback.payzed = true;
    w.plhide = true;
    w.sLoad(d.s2p());
    EXPECT_TRUE(w.playback.payzed);
    EXPECT_TRUE(w.plhide);
}

// ---- Bad input: the program goes on and nothing else is lost ----

namespace {

struct BadSkin : ::testing::Test {
    Harness h;
    FrmOBH& w = *h.obh;
    SkinDir d;
    skin::SkinFile def = [] {
        skin::SkinFile s;
        s.width = 320;
        s.height = 240;
        s.buttons = {{QStringLiteral("Нет"), 150, 150}};
        s.list = {QStringLiteral("DejaVu Sans"), false, false, 0, 0xFFFFFF};
        return s;
    }();
    void withPlaylist() {
        h.writeDefaultSkin(def);
        w.sLoad(h.obh->defaultSkinPath());
        for (const char* p : {"/m/a.swf", "/m/b.swf"}) h.addEntry(u(p));
    }
    std::string loadCapturing(const QString& path) {
        h.reports.lines.clear();
        w.sLoad(path);
        return h.reports.text();
    }
};

}  // namespace

TEST_F(BadSkin, UnreadableSkinsFallBackToTheDefaultWithTheFileAndItemReported) {
    QByteArray full = skintest::s2pBytes(skintest::smallSkin());
    skin::SkinFile tooMany = skintest::smallSkin();
    tooMany.pictures.resize(16);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* item;
    };
    const Case cases[] = {
        {"missing", QByteArray(), nullptr},
        {"ends early", full.left(full.size() / 2), "caption 1 text"},
        {"not a number", QByteArray("400\r\n\"wide\"\r\n"), "window height"},
        {"count over its limit", skintest::s2pBytes(tooMany), "number of pictures"},
    };
    withPlaylist();
    for (const Case& c : cases) {
        QFile::remove(d.s2p());
        if (!c.bytes.isNull()) d.writeSkinBytes(c.bytes);
        w.List(1).setListIndex(1);
        const std::string err = loadCapturing(d.s2p());
        EXPECT_NE(err.find(d.s2p().toStdString()), std::string::npos) << c.what << err;
        if (c.item) {
            EXPECT_NE(err.find(c.item), std::string::npos) << c.what << err;
        }
        EXPECT_NE(err.find("default skin"), std::string::npos) << c.what << err;
        // The default skin is shown, whole, and the playlist is kept.
        EXPECT_EQ(w.Width(), 320 * 15) << c.what;
        EXPECT_EQ(w.nBtn, 1) << c.what;
        EXPECT_EQ(w.nPic, 0) << c.what;
        EXPECT_EQ(w.List(1).ListCount(), 2) << c.what;
        EXPECT_EQ(w.List(0).List(1), u("/m/b.swf")) << c.what;
        EXPECT_TRUE(w.Visible());
    }
}

TEST_F(BadSkin, WithoutAReadableDefaultTheWindowIsBareButHoldsPaneAndPlaylist) {
    withPlaylist();
    QFile::remove(w.defaultSkinPath());
    d.writeSkinBytes("12\r\n");
    const std::string err = loadCapturing(d.s2p());
    EXPECT_NE(err.find("bare window"), std::string::npos) << err;
    EXPECT_EQ(w.nBtn, 0);
    EXPECT_EQ(w.Width(), 640 * 15);
    EXPECT_TRUE(w.VEKR.Visible());
    EXPECT_GT(w.VEKR.Width(), 0);
    EXPECT_GT(w.VEKR.Height(), 0);
    EXPECT_TRUE(w.List(1).Visible());
    EXPECT_GT(w.List(1).Width(), 0);
    EXPECT_GT(w.List(1).Height(), 0);
    EXPECT_GE(w.List(1).Left(), w.VEKR.Left() + w.VEKR.Width());
    EXPECT_EQ(w.List(1).ListCount(), 2);
    EXPECT_EQ(w.List(1).ListIndex(), 0);
    EXPECT_FALSE(w.region());
    // Resizing the bare window works as for any skin.
    w.setWidth(w.Width() + 1500);
    EXPECT_EQ(w.Width(), 640 * 15 + 1500);
}

TEST_F(BadSkin, TheDefaultSkinItselfBrokenGivesTheBareWindowOnce) {
    QDir().mkpath(h.folder.path() + QStringLiteral("/skins"));
    QFile f(w.defaultSkinPath());
    f.open(QIODevice::WriteOnly);
    f.write("100\r\n");
    f.close();
    const std::string err = loadCapturing(w.defaultSkinPath());
    EXPECT_NE(err.find("bare window"), std::string::npos) << err;
    EXPECT_EQ(w.Width(), 640 * 15);
}

TEST_F(BadSkin, AMissingPictureLeavesOnlyThatElementWithoutItsPicture) {
    d.writeSkin(skintest::smallSkin());
    d.smallSkinPictures();
    QFile::remove(d.folder() + QStringLiteral("BTN/2BTN1.bmp"));
    QFile::remove(d.folder() + QStringLiteral("5.bmp"));
    const std::string err = loadCapturing(d.s2p());
    EXPECT_NE(err.find("BTN/2BTN1.bmp"), std::string::npos) << err;
    EXPECT_NE(err.find("5.bmp"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(w.BTN1(2).Picture().isNull());
    EXPECT_EQ(w.BTN(2).Picture().width(), 32);  // the playlist button shows its pressed picture
    EXPECT_TRUE(w.Pict(6).Picture().isNull());
    EXPECT_TRUE(w.Pict(6).Visible());
    EXPECT_GT(w.Pict(6).Width(), 0);  // shows its background colour
    EXPECT_EQ(w.BTN(1).Picture().width(), 20);
    EXPECT_EQ(w.nGS, 1);
}
