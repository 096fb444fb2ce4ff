#include <gtest/gtest.h>

#include "platform/toolkit/toolkit.h"
#include "tests/support/app_fixture.h"

using coretest::App;

// Minimise hides both windows and remembers the dialog; normal brings both back; maximise
// toggles full screen and leaves the controller window normal.
TEST(Taskbar, MinimiseRestoreMaximise) {
    App a;
    a.start();
    a.opt().Show();
    a.gl().setWindowState(tk::StateMinimized);
    EXPECT_TRUE(a.gl().optvis);
    EXPECT_FALSE(a.opt().Visible());
    EXPECT_FALSE(a.obh().Visible());
    EXPECT_TRUE(a.gl().Visible());  // the taskbar entry stays without the tray option
    EXPECT_FALSE(a.tray.shown());
    a.gl().setWindowState(tk::StateNormal);
    EXPECT_TRUE(a.opt().Visible());
    EXPECT_TRUE(a.obh().Visible());

    a.opt().Hide();
    a.gl().setWindowState(tk::StateMinimized);
    EXPECT_FALSE(a.gl().optvis);
    a.gl().setWindowState(tk::StateNormal);
    EXPECT_FALSE(a.opt().Visible());

    a.opt().Show();
    a.gl().setWindowState(tk::StateMaximized);
    EXPECT_EQ(a.gl().WindowState(), tk::StateNormal);
    EXPECT_EQ(a.obh().WindowState(), tk::StateMaximized);
    EXPECT_FALSE(a.opt().Visible());
    EXPECT_TRUE(a.obh().Visible());
    a.gl().setWindowState(tk::StateMaximized);
    EXPECT_EQ(a.obh().WindowState(), tk::StateNormal);
}

// With the tray option the minimised player leaves the taskbar for the tray; only a left
// press on the icon brings it back, with the dialog as it was.
TEST(Tray, MinimiseToTrayAndLeftPressBack) {
    App a;
    a.start();
    a.opt().OptTray.setValue(1);
    a.opt().Show();
    a.gl().setWindowState(tk::StateMinimized);
    EXPECT_TRUE(a.tray.shown());
    EXPECT_EQ(a.tray.tip, QStringLiteral("kvadrik"));
    EXPECT_FALSE(a.gl().Visible());
    for (int other : {platform::TrayService::RightPress, platform::TrayService::LeftDoubleClick}) {
        a.tray.press(other);
        EXPECT_TRUE(a.tray.shown());
        EXPECT_FALSE(a.gl().Visible());
        EXPECT_FALSE(a.obh().Visible());
    }
    a.tray.press(platform::TrayService::LeftPress);
    EXPECT_FALSE(a.tray.shown());
    EXPECT_TRUE(a.gl().Visible());
    EXPECT_EQ(a.gl().WindowState(), tk::StateNormal);
    EXPECT_TRUE(a.obh().Visible());
    EXPECT_TRUE(a.opt().Visible());
    EXPECT_TRUE(a.gl().Enabled());
    EXPECT_EQ(tk::Toolkit::instance().focus(), &a.gl());
}

// A desktop without a tray: the player stays minimised in the taskbar, said once.
TEST(Tray, NoTrayKeepsTheTaskbarEntry) {
    App a;
    a.tray.present = false;
    a.start();
    a.opt().OptTray.setValue(1);
    for (int i = 0; i < 2; ++i) {
        a.gl().setWindowState(tk::StateMinimized);
        EXPECT_TRUE(a.gl().Visible());
        EXPECT_FALSE(a.tray.shown());
        a.gl().setWindowState(tk::StateNormal);
        EXPECT_TRUE(a.obh().Visible());
    }
    EXPECT_EQ(a.reports.text(), "tray: the desktop has no tray; the player stays in the taskbar\n");
}

// A skin load gives a new window: opaque again although the transparency box stays ticked.
TEST(Transparency, ANewSkinWindowIsOpaqueAgain) {
    App a;
    a.start();
    a.opt().Trns.setValue(1);
    ASSERT_EQ(a.obh().opacity(), 200);
    a.obh().sLoad(a.opt().namesk);
    EXPECT_EQ(a.obh().opacity(), 255);
    EXPECT_EQ(a.opt().Trns.Value(), 1);
}
