#include "interaction/sliders_math.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace slidermath;

TEST(VolumeCurve, ReferenceLevelsAndPercent) {
    struct Case {
        double pv;
        int level;
        int percent;
    };
    const Case cases[] = {
        {0, 0, 0},        {0.01, 0, 0},      {0.04, 0, 0},     {0.1, 500, 1},  {0.25, 3630, 7},
        {0.5, 14588, 26}, {0.75, 32068, 58}, {0.9, 45220, 81}, {1, 54900, 99}, {1.01, 55500, 100},
        {-0.02, 0, 0},    {3, 55500, 100},   {4, 0, 0},        {100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pv);
        EXPECT_EQ(volumeLevel(c.pv), c.level);
        EXPECT_EQ(volumePercent(c.pv), c.percent);
    }
    // The curve stays below 10 up to about 0.0428 and is 0 there.
    EXPECT_EQ(volumeCurve(0.0427), 0.0);
    EXPECT_GT(volumeCurve(0.0430), 10.0);
}

TEST(VolumeCurve, StereoAndRawLevels) {
    EXPECT_EQ(stereoLevel(54900), 0xD674D674u);
    EXPECT_EQ(stereoLevel(0), 0u);
    EXPECT_EQ(rawLevel(3000.0), 3000);
    EXPECT_EQ(rawLevel(2.5), 2);            // halves to even
    EXPECT_EQ(rawLevel(65536.0 + 7.0), 7);  // the low 16 bits
}

TEST(SliderFraction, CentreUsesRoundedHalfSize) {
    // Thumb at the track's left edge: an odd width loses half a twip of the half size.
    EXPECT_LT(centreFraction(1000.0f - 7.5f, 15.0f, 1000.0f, 1500.0f), 0.0);
    EXPECT_DOUBLE_EQ(centreFraction(1000.0f - 8.0f, 16.0f, 1000.0f, 1500.0f), 0.0);
    EXPECT_DOUBLE_EQ(centreFraction(1000.0f + 750.0f - 8.0f, 16.0f, 1000.0f, 1500.0f), 0.5);
    // A 0.5 twip width rounds to 0 (half to even), so the centre is the Left itself.
    EXPECT_DOUBLE_EQ(centreFraction(1150.0f, 0.5f, 1000.0f, 1500.0f), 0.1);
}

TEST(SliderFraction, VerticalDragDividesByFreeTravelLessOneTenth) {
    // Track 2000 high, thumb 200: the centre half way down the free travel.
    EXPECT_DOUBLE_EQ(dragFractionV(500.0f + 900.0f - 100.0f, 200.0f, 500.0f, 2000.0f), 0.4);
    // A thumb as high as its track has no free travel.
    EXPECT_TRUE(std::isinf(dragFractionV(600.0f, 2000.0f, 500.0f, 2000.0f)));
}

TEST(SeekFrame, ExactHalfSizeAndBadTracks) {
    // Centre at a quarter of a 3000 twip track, 400 frames: frame 100.
    EXPECT_EQ(seekFrame(100.0f + 750.0f - 7.5f, 15.0f, 100.0f, 3000.0f, 400), 100);
    // 0.5 of a frame rounds to even.
    EXPECT_EQ(seekFrame(5.0f, 0.0f, 0.0f, 1000.0f, 100), 0);   // 0.5 -> 0
    EXPECT_EQ(seekFrame(15.0f, 0.0f, 0.0f, 1000.0f, 100), 2);  // 1.5 -> 2
    // Before the track: a negative frame, passed on to the control as computed.
    EXPECT_EQ(seekFrame(-500.0f, 0.0f, 0.0f, 1000.0f, 100), -50);
    EXPECT_EQ(seekFrame(10.0f, 0.0f, 0.0f, 0.0f, 100), std::nullopt);
    EXPECT_EQ(seekFrame(0.0f, 0.0f, 0.0f, 0.0f, 100), std::nullopt);
}

TEST(ScrollTopIndex, FitsAndHalfWay) {
    // 8-point rows are 216 twips; 2160 twips show 10 rows.
    EXPECT_EQ(scrollTopIndex(0.5, 8.0f, 100, 2160.0f), 45);
    EXPECT_EQ(scrollTopIndex(1.0, 8.0f, 100, 2160.0f), 90);
    EXPECT_EQ(scrollTopIndex(0.5, 8.0f, 3, 2160.0f), std::nullopt);
    EXPECT_EQ(scrollTopIndex(0.5, 8.0f, 10, 2160.0f), std::nullopt);  // exactly fits
    // Held to 0..1: 0 or less is the first row, past 1 the last rows.
    EXPECT_EQ(scrollTopIndex(0.0, 8.0f, 100, 2160.0f), 0);
    EXPECT_EQ(scrollTopIndex(-0.3, 8.0f, 100, 2160.0f), 0);
    EXPECT_EQ(scrollTopIndex(1.7, 8.0f, 100, 2160.0f), 90);
    EXPECT_EQ(scrollTopIndex(std::nan(""), 8.0f, 100, 2160.0f), std::nullopt);
    EXPECT_EQ(scrollTopIndex(0.5, 0.0f, 100, 2160.0f), std::nullopt);
}

TEST(ThumbPlacement, VolumeAndProgress) {
    // Centre at pv of the track with the rounded half width, pv unclamped.
    EXPECT_FLOAT_EQ(volumeThumbPos(0.5, 1000.0f, 1500.0f, 15.0f), 1750.0f - 7.0f);
    EXPECT_FLOAT_EQ(volumeThumbPos(-0.02, 1000.0f, 1500.0f, 16.0f), 1000.0f - 30.0f - 8.0f);
    EXPECT_FLOAT_EQ(progressThumbPos(0.4, 1000.0f, 1500.0f, 15.0f), 1600.0f - 7.5f);
}
