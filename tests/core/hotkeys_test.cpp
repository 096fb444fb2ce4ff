#include <gtest/gtest.h>

#include <QDir>

#include "platform/toolkit/toolkit.h"
#include "tests/support/app_fixture.h"

using coretest::App;

namespace {

constexpr int kEsc = 27, kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSpace = 32;

// A started program whose controller window has the focus, a movie of 1000 frames loaded.
struct Keys : App {
    Keys() {
        start();
        addEntries({QStringLiteral("/m/a.swf")});
        flash().totalFrames = 1000;
        flash().calls.clear();
        gl().SetFocus();
        gl().monitor.timp = QStringLiteral("00:40");
        gl().monitor.timt = QStringLiteral("01:40");
    }
    // A key typed in any of the player's windows while the controller window has the focus.
    void press(int vk, int shift = 0) { tk::Toolkit::instance().keyDown(vk, shift); }
};

}  // namespace

TEST(Hotkeys, SeekStepsByOneHundredthAndShowsTheLastTicksTimes) {
    struct Case {
        int key;
        int64_t prozRaw;
        const char* frame;
    };
    const Case cases[] = {
        {kRight, 4000, "GotoFrame=410"},
        {kLeft, 4000, "GotoFrame=390"},
        {kRight, 9950, "GotoFrame=1005"},  // beyond the last frame: passed on as it is
        {kLeft, 50, "GotoFrame=-5"},
        {kRight, 9945, "GotoFrame=1004"},  // 1004.5: halves to even
        {kRight, 9935, "GotoFrame=1004"},  // 1003.5
    };
    for (const Case& c : cases) {
        Keys k;
        k.gl().monitor.proz = Decimal::fromRaw(c.prozRaw);
        k.press(c.key);
        EXPECT_EQ(k.flash().calls, (QStringList{"PercentLoaded", "TotalFrames", c.frame, "Play"}))
            << c.prozRaw;
        EXPECT_EQ(k.obh().Txt.Text(), QStringLiteral("00:40 - 01:40"));
        EXPECT_TRUE(k.obh().Txt.Visible());
    }
}

// A paused movie stays paused when the keys seek, as its pause button shows (it played on).
TEST(Hotkeys, SeekKeepsAPausedMoviePaused) {
    Keys k;
    k.obh().Pause();
    ASSERT_TRUE(k.obh().playback.payzed);
    k.gl().monitor.proz = Decimal::fromRaw(4000);
    k.flash().calls.clear();
    k.press(kRight);
    EXPECT_EQ(k.flash().calls, (QStringList{"PercentLoaded", "TotalFrames", "GotoFrame=410"}));
    EXPECT_TRUE(k.obh().playback.payzed);
}

TEST(Hotkeys, SeekWaitsForTwoPercentLoaded) {
    Keys k;
    k.obh().Txt.setVisible(false);
    const QString before = k.obh().Txt.Text();
    k.gl().monitor.proz = Decimal::fromRaw(4000);
    k.flash().percentLoaded = 1;
    k.press(kRight);
    k.press(kLeft);
    EXPECT_EQ(k.flash().count("GotoFrame"), 0);
    EXPECT_EQ(k.obh().Txt.Text(), before);
    EXPECT_FALSE(k.obh().Txt.Visible());
    // A control that cannot be asked is not asked to seek.
    k.flash().percentLoaded = 50;
    k.flash().failing = {QStringLiteral("TotalFrames")};
    k.press(kRight);
    k.flash().failing = {QStringLiteral("PercentLoaded")};
    k.press(kRight);
    EXPECT_EQ(k.flash().count("GotoFrame"), 0);
    k.flash().failing.clear();
    k.flash().percentLoaded = 2;
    k.press(kRight);
    EXPECT_EQ(k.flash().count("GotoFrame"), 1);
}

TEST(Hotkeys, VolumeRowsStopAtTheEnds) {
    struct Case {
        int key;
        int64_t fromRaw, toRaw;
    };
    const Case cases[] = {
        {kUp, 5000, 5100},   {kUp, 10000, 10000}, {kUp, 9950, 10050},  // accepted past 1
        {kUp, 10050, 10050}, {kDown, 5000, 4900}, {kDown, 0, 0},      {kDown, 50, -50},
    };
    for (const Case& c : cases) {
        Keys k;
        k.obh().vol(Decimal::fromRaw(c.fromRaw).toDouble());
        k.press(c.key);
        EXPECT_EQ(k.obh().volume, Decimal::fromRaw(c.toRaw)) << c.key << " at " << c.fromRaw;
    }
}

TEST(Hotkeys, RowsRunTheirActionsWhateverTheModifiers) {
    Keys k;
    k.obh().Txt.setText(QString());
    k.press('T', tk::ShiftKey);  // Shift+T as T
    EXPECT_EQ(k.obh().Txt.Text(), QStringLiteral("00:40 - 01:40"));

    EXPECT_FALSE(k.obh().playback.payzed);
    k.press(kSpace, tk::CtrlKey);
    EXPECT_TRUE(k.obh().playback.payzed);
    k.press(kSpace);
    EXPECT_FALSE(k.obh().playback.payzed);

    // "Настройки" toggles the dialog and touches no setting.
    k.opt().Text14.setText(QStringLiteral("7"));
    k.press('O');
    EXPECT_TRUE(k.opt().Visible());
    EXPECT_EQ(k.opt().Text14.Text(), QStringLiteral("7"));
    k.press('O', tk::AltKey);
    EXPECT_FALSE(k.opt().Visible());

    k.press(kEnter);
    EXPECT_EQ(k.obh().WindowState(), tk::StateMaximized);
    const float paneHeight = k.obh().VEKR.Height();
    k.press(96);  // keypad 0: the control panel
    EXPECT_NE(k.obh().VEKR.Height(), paneHeight);
    k.press(kEnter);
    EXPECT_EQ(k.obh().WindowState(), tk::StateNormal);
}

// "Плей лист" and "Видео" have no action; keys of no row do nothing either.
TEST(Hotkeys, InertRowsAndUnknownKeys) {
    Keys k;
    k.obh().Txt.setVisible(false);
    const Decimal volume = k.obh().volume;
    for (int key : {int('P'), int('V'), int('Q'), 112}) k.press(key);
    EXPECT_TRUE(k.flash().calls.isEmpty());
    EXPECT_FALSE(k.obh().Txt.Visible());
    EXPECT_FALSE(k.opt().Visible());
    EXPECT_FALSE(k.obh().playback.payzed);
    EXPECT_EQ(k.obh().volume, volume);
    EXPECT_EQ(k.obh().WindowState(), tk::StateNormal);
    EXPECT_FALSE(k.gl().shutDown());
}

// The first row holding a code wins: Space on row 1 closes the player before "Пауза".
TEST(Hotkeys, ReassignedExitShadowsPause) {
    Keys k;
    k.opt().AK[1]->setText(QStringLiteral("32"));
    EXPECT_EQ(k.gl().keys.rowFor(kSpace), 1);
    FrmOBH& skin = k.obh();  // lives until the controller window goes
    k.press(kSpace);
    EXPECT_FALSE(skin.playback.payzed);
    EXPECT_TRUE(k.gl().shutDown());
    EXPECT_TRUE(QFile::exists(k.path(QStringLiteral("option.ini"))));
}

TEST(Hotkeys, EscapeClosesThePlayer) {
    Keys k;
    k.press(kEsc);
    EXPECT_TRUE(k.gl().shutDown());
}

// A code that is not a whole number never matches; the rows below it still do.
TEST(Hotkeys, CodeTextsThatAreNotWholeNumbers) {
    Keys k;
    struct Case {
        const char* text;
        int row;  // the row Space selects
    };
    const Case cases[] = {{"x", 0}, {"32.0", 0}, {"", 0}, {" 32 ", 8}, {"032", 8}, {"99999", 0}};
    for (const Case& c : cases) {
        k.opt().AK[8]->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(k.gl().keys.rowFor(kSpace), c.row) << c.text;
    }
    k.opt().AK[8]->setText(QStringLiteral("abc"));
    k.press(kSpace);
    EXPECT_FALSE(k.obh().playback.payzed);
    EXPECT_FALSE(k.gl().shutDown());
}

// "Скриншет": the pane saved into the screenshot folder, and "Save" shown.
TEST(Hotkeys, STakesAScreenshot) {
    Keys k;
    const QString shots = k.path(QStringLiteral("shots/"));
    QDir().mkpath(shots);
    k.opt().Text15.setText(shots);
    k.obh().Txt.setText(QString());
    k.press('S');
    EXPECT_EQ(k.obh().Txt.Text(), QStringLiteral("Save"));
    EXPECT_EQ(QDir(shots).entryList(QDir::Files).size(), 1);
}
