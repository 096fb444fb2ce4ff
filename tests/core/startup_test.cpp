#include <gtest/gtest.h>
#include <QFile>

#include "core/settingsfile.h"
#include "skinfile/picturepreload.h"
#include "skinfile/skinfolder.h"
#include "tests/support/app_fixture.h"

using coretest::App;

TEST(StartUp, FirstStartShowsTheDefaultSkinAndInhibitsTheScreenSaver) {
    App a;
    a.start();
    EXPECT_EQ(a.opt().namesk, a.path("skins/default.s2p"));
    EXPECT_TRUE(a.obh().Visible());
    EXPECT_FALSE(a.opt().Visible());
    EXPECT_FALSE(a.app->program().about->Visible());
    EXPECT_TRUE(a.gl().Visible());
    EXPECT_EQ(a.gl().WindowState(), tk::StateNormal);
    EXPECT_EQ(a.gl().startvol, 30000);
    EXPECT_TRUE(a.screensaver.inhibited());
    // A first start is not silent: volume 1 (it was 0).
    EXPECT_EQ(a.obh().volume, Decimal::fromRaw(10000));
    EXPECT_EQ(a.audio.level(), (platform::AudioLevel{54900, 54900}));  // the curve at 1
    EXPECT_TRUE(a.clock.activeTimers() >= 2);  // the monitor and the idle timer run
}

// Shutdown order: the inhibit goes before the settings are written; the start-up level comes
// back after option.ini and pl.plw are written, on both channels.
TEST(Shutdown, OrderAndStartUpLevelRestored) {
    App a;
    a.start();
    QStringList log;
    a.audio.changed = [&](platform::AudioLevel l) {
        log << QStringLiteral("level %1 %2 files %3")
                   .arg(l.left)
                   .arg(l.right)
                   .arg(QFile::exists(a.path("option.ini")) && QFile::exists(a.path("pl.plw")));
    };
    bool finishedCalled = false;
    a.app->setOnFinished([&] { finishedCalled = true; });
    EXPECT_FALSE(a.app->finished());
    a.tray.show(QImage(), "kvadrik");
    FrmOBH* skinWindow = &a.obh();
    a.close();
    EXPECT_FALSE(a.tray.shown());  // an icon left in the tray goes
    EXPECT_FALSE(skinWindow->Visible());
    EXPECT_TRUE(a.app->finished());
    EXPECT_TRUE(finishedCalled);
    EXPECT_FALSE(a.screensaver.inhibited());
    EXPECT_EQ(a.screensaver.releases, 1);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.back(), QStringLiteral("level 30000 30000 files 1"));
    EXPECT_EQ(a.audio.level(), (platform::AudioLevel{30000, 30000}));
    EXPECT_EQ(a.app->program().obh, nullptr);
    EXPECT_EQ(a.app->program().opt, nullptr);
    EXPECT_EQ(a.clock.activeTimers(), 0);
    a.close();  // a second close does nothing
    EXPECT_EQ(a.screensaver.releases, 1);
}

// Levels of 1 and 2 are below the raw-level threshold: they come back as curve levels.
TEST(Shutdown, SmallStartUpLevelsComeBackAsCurveLevels) {
    for (auto [start, back] : {std::pair{1, 54900}, std::pair{2, 55500}, std::pair{0, 0},
                               std::pair{3, 3}, std::pair{65535, 65535}}) {
        App a;
        a.audio.setLevel({static_cast<uint16_t>(start), 7});
        a.start();
        a.close();
        EXPECT_EQ(a.audio.level().left, back) << start;
        EXPECT_EQ(a.audio.level().right, back) << start;
    }
}

TEST(Shutdown, ClosingTheControllerWindowRunsIt) {
    App a;
    a.start();
    EXPECT_TRUE(a.gl().Unload(0));
    EXPECT_TRUE(a.app->finished());
    EXPECT_TRUE(QFile::exists(a.path("option.ini")));
}

// The controller window's state drives the skin window: minimised hides it and the options
// dialog, normal brings both back as they were, maximised switches full screen and returns.
TEST(ControllerWindow, WindowStateDrivesTheSkinWindow) {
    App a;
    a.start();
    a.opt().Show();
    a.gl().setWindowState(tk::StateMinimized);
    EXPECT_FALSE(a.obh().Visible());
    EXPECT_FALSE(a.opt().Visible());
    a.gl().setWindowState(tk::StateNormal);
    EXPECT_TRUE(a.obh().Visible());
    EXPECT_TRUE(a.opt().Visible());
    a.gl().setWindowState(tk::StateMaximized);
    EXPECT_EQ(a.gl().WindowState(), tk::StateNormal);
    EXPECT_EQ(a.obh().WindowState(), tk::StateMaximized);
    EXPECT_TRUE(a.obh().Visible());
    // The return to normal gives the dialog the visibility remembered at the last minimise.
    EXPECT_TRUE(a.opt().Visible());
    a.gl().setWindowState(tk::StateMaximized);
    EXPECT_EQ(a.obh().WindowState(), tk::StateNormal);
}

// The skin the settings name is the one whose pictures start-up decodes ahead: the file's own
// when it names an existing skin, else the default skin.
TEST(StartUp, TheSkinDecodedAheadIsTheOneTheSettingsName) {
    App a;
    const QString folder = a.folder.path();
    const QString def = FrmOBH::defaultSkinIn(folder);
    EXPECT_EQ(def, a.path("skins/default.s2p"));
    EXPECT_EQ(SettingsFile::skinToLoad(folder, def), def) << "no settings file yet";
    const QString other = a.writeSkin(QStringLiteral("other"));
    a.start();
    a.opt().namesk = other;
    a.close();
    EXPECT_EQ(SettingsFile::skinToLoad(folder, def), other);
    QFile::remove(other);
    EXPECT_EQ(SettingsFile::skinToLoad(folder, def), def) << "the skin named is gone";
    a.file(QStringLiteral("option.ini"), "\"only one item\"\r\n");
    EXPECT_EQ(SettingsFile::skinToLoad(folder, def), def) << "a file without the skin item";
}

// Start-up takes the pictures decoded ahead, the same as it would decode them, and drops
// what it did not take once the skin is loaded.
TEST(StartUp, PicturesDecodedAheadAreTheOnesTheSkinShows) {
    App a;
    const QString folder = a.folder.path();
    const QString unused = SkinFolder::folderOf(a.path("skins/default.s2p")) + "SCRG/9G.bmp";
    QImage extra(4, 4, QImage::Format_RGB32);
    extra.fill(Qt::green);
    ASSERT_TRUE(extra.save(unused, "BMP"));
    PicturePreload::instance().start([folder] {
        return SkinFolder::folderOf(
            SettingsFile::skinToLoad(folder, FrmOBH::defaultSkinIn(folder)));
    });
    PicturePreload::instance().wait();
    a.start();
    SkinFolder skin(a.opt().namesk);
    const QString slider = skin.find(QStringLiteral("SCRG/1G.bmp"));
    ASSERT_FALSE(slider.isEmpty());
    EXPECT_FALSE(a.obh().GS(1).Picture().isNull());
    EXPECT_EQ(a.obh().GS(1).Picture(), PicturePreload::decode(slider));
    EXPECT_FALSE(PicturePreload::instance().take(slider).has_value());
    EXPECT_FALSE(PicturePreload::instance().take(unused).has_value()) << "dropped at start-up";
}
