#include <gtest/gtest.h>

#include "ia_fixture.h"
#include "platform/toolkit/toolkit.h"

using iatest::Player;
using iatest::SkinSpec;

namespace {
const QString kPlay = QStringLiteral("Воспроизведение");
const QString kStop = QStringLiteral("Стоп");
const QString kPause = QStringLiteral("Пауза");
const QString kNext = QStringLiteral("Следующий");
}  // namespace

TEST(ButtonHover, HoverShowsOnlyUnderThePointerAndKeepsPressedButtons) {
    Player p(SkinSpec{{QStringLiteral("Нет"), QStringLiteral("Нет"), QStringLiteral("Нет")}});
    EXPECT_EQ(p.pictures(), "111");
    Player::move(p.obh().BTN(1));
    EXPECT_EQ(p.pictures(), "211");
    Player::move(p.obh().BTN(2));
    EXPECT_EQ(p.pictures(), "121");
    // A toggling button stays pressed under the pointer and when another is hovered.
    Player::click(p.obh().BTN(3));
    EXPECT_EQ(p.pictures(), "113");
    Player::move(p.obh().BTN(3));
    EXPECT_EQ(p.pictures(), "113");
    Player::move(p.obh().BTN(1));
    EXPECT_EQ(p.pictures(), "213");
}

TEST(ButtonHover, SlidersTakeTheHoverAwayButNotThePressedPicture) {
    SkinSpec spec{{QStringLiteral("Нет"), QStringLiteral("Нет")}};
    spec.hSliders = {{600, 3600, 150, 1500, QStringLiteral("Громкость")}};
    spec.vSliders = {{5000, 600, 2400, 150, QStringLiteral("Громкость")}};
    Player p(spec);
    Player::click(p.obh().BTN(2));
    struct Target {
        const char* name;
        tk::Control* c;
    };
    const Target targets[] = {{"GS", &p.obh().GS(1)},
                              {"GSV", &p.obh().GSV(1)},
                              {"VS", &p.obh().VS(1)},
                              {"VSV", &p.obh().VSV(1)}};
    for (const Target& t : targets) {
        Player::move(p.obh().BTN(1));
        ASSERT_EQ(p.pictures(), "23");
        Player::move(*t.c);
        EXPECT_EQ(p.pictures(), "13") << t.name;
    }
}

TEST(ButtonRelease, ReleaseOffTheButtonTogglesButRunsNothing) {
    Player p(SkinSpec{{kNext}});
    p.addEntries({"/m/a.swf", "/m/b.swf"});
    p.flash().calls.clear();
    tk::PictureBox& b = p.obh().BTN(1);
    Player::press(b);
    Player::move(b, -600, -600, tk::ButtonLeft);
    Player::release(b, -600, -600);
    EXPECT_EQ(p.pictures(), "3");  // a momentary button left pressed
    EXPECT_EQ(p.obh().List(1).ListIndex(), -1);
    EXPECT_TRUE(p.flash().calls.isEmpty());
    // The next click runs the word and Btnup returns it to normal.
    Player::click(b);
    EXPECT_EQ(p.pictures(), "1");
    EXPECT_EQ(p.obh().List(1).ListIndex(), 0);
    // Only a left click dispatches, and only the left button's release toggles: the right
    // and middle buttons leave the (hover) picture alone (a right click left it pressed).
    Player::move(b);
    for (int button : {tk::ButtonRight, tk::ButtonMiddle}) {
        Player::press(b, 15, 15, button);
        Player::release(b, 15, 15, button);
        EXPECT_EQ(p.pictures(), "2") << button;
    }
    EXPECT_EQ(p.obh().List(1).ListIndex(), 0);
}

TEST(ButtonGroups, PlayStopPausePictures) {
    Player p(SkinSpec{{kPlay, kStop, kPause}});
    p.addEntries({"/m/a.swf"});
    p.obh().List(1).setListIndex(0);
    struct Step {
        int button;
        const char* after;
    };
    // Play stays pressed and frees stop and pause; stop frees play; pause toggles and
    // frees play; a pressed play button clicked again returns to normal and plays again.
    const Step steps[] = {{1, "311"}, {2, "131"}, {3, "133"}, {1, "311"}, {3, "113"},
                          {3, "111"}, {3, "113"}, {1, "311"}, {1, "111"}};
    for (const Step& s : steps) {
        p.flash().calls.clear();
        p.clickButton(s.button);
        EXPECT_EQ(p.pictures(), s.after) << "button " << s.button;
    }
    // The last click on the pressed play button still played the entry.
    EXPECT_EQ(p.flash().calls,
              QStringList({"GotoFrame=1", "BGColor=-1", "Movie=/m/a.swf", "Play"}));
}

TEST(ButtonGroups, TwoButtonsWithOneWordChangeTogether) {
    Player p(SkinSpec{{kStop, kPlay, kPlay}});
    p.clickButton(2);
    p.clickButton(3);
    EXPECT_EQ(p.pictures(), "133");
    p.clickButton(1);
    EXPECT_EQ(p.pictures(), "311");
    p.obh().Btnup(kStop);
    EXPECT_EQ(p.pictures(), "111");
}

TEST(ButtonFocus, ClickGivesTheFocusBackToTheController) {
    Player p(SkinSpec{{QStringLiteral("неизвестное слово")}});
    p.obh().SetFocus();
    p.clickButton(1);
    EXPECT_EQ(tk::Toolkit::instance().focus(), &p.gl());
    EXPECT_EQ(p.pictures(), "3");
}

// Two quick clicks on a toggling button, the second one reported as a double click: both
// run the command, so the window leaves stays-on-top again as its picture says.
TEST(ButtonRelease, DoubleClickRunsTheCommandTwice) {
    Player p(SkinSpec{{QStringLiteral("Всегда_поверх_окон")}});
    tk::PictureBox& b = p.obh().BTN(1);
    const tk::Form& window = p.obh();
    auto& kit = tk::Toolkit::instance();
    kit.mouseDown(b, tk::ButtonLeft, 0, 15, 15);
    kit.mouseUp(b, tk::ButtonLeft, 0, 15, 15);
    EXPECT_TRUE(window.topmost());
    EXPECT_EQ(p.pictures(), "3");
    kit.mouseDoubleClick(b, tk::ButtonLeft, 0, 15, 15);
    kit.mouseUp(b, tk::ButtonLeft, 0, 15, 15);
    EXPECT_FALSE(window.topmost());
    EXPECT_FALSE(p.obh().panel.topmost);
    EXPECT_EQ(p.pictures(), "1");
}

// A momentary button shows normal after a double click (it stayed pressed: the double
// click's command ran before its release toggled the picture).
TEST(ButtonRelease, AMomentaryButtonEndsNormalAfterADoubleClick) {
    Player p(SkinSpec{{kNext}});
    p.addEntries({"/m/a.swf", "/m/b.swf", "/m/c.swf"});
    p.obh().List(1).setListIndex(0);
    tk::PictureBox& b = p.obh().BTN(1);
    auto& kit = tk::Toolkit::instance();
    kit.mouseDown(b, tk::ButtonLeft, 0, 15, 15);
    kit.mouseUp(b, tk::ButtonLeft, 0, 15, 15);
    kit.mouseDoubleClick(b, tk::ButtonLeft, 0, 15, 15);
    kit.mouseUp(b, tk::ButtonLeft, 0, 15, 15);
    EXPECT_EQ(p.obh().List(1).ListIndex(), 2);  // two clicks, two steps
    EXPECT_EQ(p.pictures(), "1");
}
