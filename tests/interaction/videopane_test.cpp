/*
 * Checks where the skin window puts the Flash movie, the panel and the message when the video pane
 * VEKR changes. Options and starting sizes are set first and the pane is changed last, since the
 * results are read straight after that change. The fixture has already loaded a skin, so a pane is
 * in place before a test body runs.
 */
#include "window_fixture.h"

namespace {

using ibtest::SkinWindow;

struct PaneCase {
    const char* name;
    int aspect;        // 1 "4:3", 2 "16:9", 3 "47:20"
    float boxW, boxH;  // Picture2, the zoom preview
    float paneW, paneH;
    // Left and top count from the pane's corner, not the window's, and go negative where the movie
    // overhangs the pane.
    float w, h, left, top;  // the Flash control afterwards
};

class AspectRule : public SkinWindow, public ::testing::WithParamInterface<PaneCase> {};

TEST_P(AspectRule, SizesAndCentresTheMovie) {
    const PaneCase& c = GetParam();
    tk::OptionButton* props[3] = {&opt->prop1, &opt->prop2, &opt->prop3};
    // The aspect counts from 1, so a value outside 1 to 3 would index past props.
    props[c.aspect - 1]->setValue(true);
    // In a tall pane the box's width over 1935 is the horizontal zoom: 2322 gives 1.2, so a pane
    // 3000 wide gets a movie 3600 wide, 300 over on each side.
    opt->Picture2.Move(2160, 1440, c.boxW, c.boxH);
    w.VEKR.Move(90, 360, c.paneW, c.paneH);

    const platform::FlashControl& f = *w.ShockwaveFlash1;
    EXPECT_FLOAT_EQ(f.Width(), c.w);
    EXPECT_FLOAT_EQ(f.Height(), c.h);
    EXPECT_FLOAT_EQ(f.Left(), c.left);
    EXPECT_FLOAT_EQ(f.Top(), c.top);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AspectRule,
    ::testing::Values(
        PaneCase{"WidePane", 1, 1935, 1455, 6000, 3000, 4000, 3000, 1000, 0},
        PaneCase{"TallPane", 1, 1935, 1455, 3000, 6000, 3000, 2250, 0, 1875},
        // 16:9 is zoomed by 1.35: the pane crops the movie's top and bottom.
        PaneCase{"Zoomed169", 2, 1935, 1455, 8000, 3000, 7200, 4050, 400, -525},
        PaneCase{"Zoomed4720", 3, 1935, 1455, 9400, 2000, 8225, 3500, 587.5f, -750},
        // 4000 / 3000 in single precision lies above 4 / 3: the wider-pane branch, which
        // ignores the horizontal zoom (the other branch would make it 4134 wide).
        PaneCase{"ExactAspectTakesWideBranch", 1, 2000, 1455, 4000, 3000, 4000, 3000, 0, 0},
        PaneCase{"HorizontalZoomInTallPane", 1, 2322, 1455, 3000, 6000, 3600, 2700, -300, 1650}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinWindow, PanelAndMessageFollowThePane) {
    w.Txt.Move(0, 450, 1001.5f);
    w.VEKR.Move(120, 400, 6001.5f, 3000);
    EXPECT_EQ(w.vek2.Left(), 120);
    EXPECT_EQ(w.vek2.Top(), 400);
    EXPECT_EQ(w.vek2.Width(), 6001.5f);
    EXPECT_EQ(w.vek2.Height(), 3000);
    // Rounded widths halved without fraction: 6002 / 2 - 1002 / 2.
    EXPECT_EQ(w.Txt.Left(), 2500);
    EXPECT_EQ(w.Txt.Top(), 450);
    // The second label stays 30 twips right of and below Txt.
    EXPECT_EQ(w.txth.Left(), 2530);
    EXPECT_EQ(w.txth.Top(), 480);
}

TEST_F(SkinWindow, WithoutRigidProportionsTheMovieKeepsItsSizeAndIsCentred) {
    opt->Check1.setValue(0);
    // With the check off this size survives the pane change, and only the position is worked out:
    // (6000 - 2000) / 2 = 2000 and (4000 - 1000) / 2 = 1500.
    w.ShockwaveFlash1->Move(0, 0, 2000, 1000);
    w.VEKR.Move(90, 360, 6000, 4000);
    EXPECT_EQ(w.ShockwaveFlash1->Width(), 2000);
    EXPECT_EQ(w.ShockwaveFlash1->Height(), 1000);
    EXPECT_EQ(w.ShockwaveFlash1->Left(), 2000);
    EXPECT_EQ(w.ShockwaveFlash1->Top(), 1500);
}

TEST_F(SkinWindow, PaneWithoutHeightLeavesTheMovieItsSize) {
    w.VEKR.Move(90, 360, 6000, 3000);
    ASSERT_EQ(w.ShockwaveFlash1->Width(), 4000);
    // A height of zero gives no aspect to fit to, so the last size stays and only the centring
    // runs: 0 / 2 - 3000 / 2 = -1500.
    w.VEKR.setHeight(0);
    EXPECT_EQ(w.ShockwaveFlash1->Width(), 4000);
    EXPECT_EQ(w.ShockwaveFlash1->Height(), 3000);
    EXPECT_EQ(w.ShockwaveFlash1->Top(), -1500);
}

TEST_F(SkinWindow, LoadedSkinGivesTheMovieThePaneAspect) {
    // The load placed the pane at 4110 x 3840, narrower than 4:3.
    EXPECT_FLOAT_EQ(w.ShockwaveFlash1->Width(), 4110);
    // The width limits the movie here: 4110 * 3 / 4 = 3082.5.
    EXPECT_FLOAT_EQ(w.ShockwaveFlash1->Height(), 3082.5f);
    EXPECT_FLOAT_EQ(w.ShockwaveFlash1->Top(), 3840 / 2.0f - 3082.5f / 2);
}

}  // namespace
