/*
 * Checks gradient and bitmap fills by painting rectangles and comparing single pixels with colours
 * worked out by hand. A fill is described with the test writer, wrapped into a one-rectangle
 * shape, parsed and rendered. Bitmap fills name their picture by id, so those tests also pass a
 * parse environment whose dictionary already holds the bitmap. Expected values allow a tolerance,
 * since pixels are sampled at their centres and not at the exact stops.
 */
#include "swf/bitmap.h"
#include "tests/swf/paint_fixture.h"

using namespace painttest;
using swftest::Fill;
using swftest::pxRect;
using swftest::ShapeBuilder;

namespace {

constexpr int P = swf::kTwipsPerPixel;
// Stop colours for the shape writer; the QColor constants of the fixture are what pixels are
// compared with.
const swf::Rgba kR{255, 0, 0, 255}, kB{0, 0, 255, 255}, kG{0, 255, 0, 255};

// A gradient square of `size` px centred at (cx, cy) px.
swf::Matrix gradientMatrix(double size, double cx, double cy) {
    // Gradient space is 32768 units wide, so a size of 100 px gives 2000 / 32768, about 0.061
    // twips per unit.
    double s = size * P / 32768.0;
    return {s, 0, 0, s, cx * P, cy * P};
}

// The rectangle serves as both the outline and the declared bounds. Version 4 is the default
// because focal gradients need it.
std::shared_ptr<swf::Character> filledRect(const Fill& f, swf::Rect r,
                                           const swf::ParseEnv& env = {}, int version = 4) {
    ShapeBuilder s;
    s.rect(r, s.addFill(f));
    return parseShape(version, shapeBody(version, 1, r, s), env);
}

// The gradient runs from x = 0 to 100, so x = 125 lies at 1.25. Padding keeps the last colour,
// reflecting reads position 0.75 and repeating reads 0.25, which gives the three expected mixes of
// red and blue.
TEST(Gradient, LinearSpreadModes) {
    struct Case {
        uint8_t spread;
        QColor at125;  // a quarter of the gradient's length past its end
    } cases[] = {
        {0, QColor(0, 0, 255)},
        {1, QColor(64, 0, 191)},
        {2, QColor(191, 0, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.spread));
        Fill f = Fill::linear(gradientMatrix(100, 50, 0), {{0, kR}, {255, kB}});
        f.spread = c.spread;
        QImage img = render(*filledRect(f, pxRect(0, 0, 200, 10)), 200, 10);
        EXPECT_COLOR(img, 1, 5, kRed);
        EXPECT_COLOR(img, 98, 5, kBlue);
        EXPECT_COLOR(img, 50, 5, QColor(128, 0, 128));
        EXPECT_TRUE(near(at(img, 125, 5), c.at125, 16)) << str(at(img, 125, 5));
    }
}

TEST(Gradient, RadialAndFocal) {
    Fill radial = Fill::radial(gradientMatrix(100, 50, 50), {{0, kR}, {255, kB}});
    QImage img = render(*filledRect(radial, pxRect(0, 0, 100, 100)), 100, 100);
    EXPECT_COLOR(img, 50, 50, kRed);
    // About 47.5 px from the centre of a 50 px radius is position 0.95, nearly but not wholly
    // blue, hence the wider tolerance.
    EXPECT_TRUE(near(at(img, 50, 2), kBlue, 16));
    EXPECT_COLOR(img, 1, 1, kBlue);  // padded beyond the circle
    EXPECT_TRUE(near(at(img, 75, 50), QColor(128, 0, 128), 20));

    Fill focal = radial;
    focal.kind = Fill::Focal;
    // 0.8 of the 50 px radius moves the red focus to x = 90. Leftwards the colours then stretch
    // over 90 px: x = 30 is about two thirds along and mostly blue, x = 70 about a fifth along and
    // mostly red.
    focal.focal = 0.8;  // towards the right edge
    QImage f = render(*filledRect(focal, pxRect(0, 0, 100, 100)), 100, 100);
    EXPECT_TRUE(near(at(f, 90, 50), kRed, 16));
    EXPECT_GT(qBlue(f.pixel(30, 50)), 128);
    EXPECT_GT(qRed(f.pixel(70, 50)), qRed(f.pixel(30, 50)));
}

TEST(Gradient, LinearRgbInterpolation) {
    for (uint8_t mode : {0, 1}) {
        Fill f = Fill::linear(gradientMatrix(100, 50, 0), {{0, kR}, {255, kG}});
        f.interpolation = mode;
        QImage img = render(*filledRect(f, pxRect(0, 0, 100, 10)), 100, 10);
        // Half way, normal blending gives half intensities; blending light gives brighter.
        QColor want = mode ? QColor(188, 188, 0) : QColor(128, 128, 0);
        EXPECT_TRUE(near(at(img, 50, 5), want, 10)) << int(mode) << " " << str(at(img, 50, 5));
    }
}

TEST(Gradient, ColourTransformActsOnStops) {
    Fill f = Fill::linear(gradientMatrix(100, 50, 0), {{0, kR}, {255, kB}});
    // Multipliers are in 256ths and the additions follow them: red (255, 0, 0) becomes (0, 255,
    // 0), and blue becomes (0, 255, 255).
    swf::ColorTransform cx{0, 256, 256, 256, 0, 255, 0, 0};  // red out, green full
    QImage img = render(*filledRect(f, pxRect(0, 0, 100, 10)), 100, 10, cx);
    EXPECT_COLOR(img, 1, 5, kGreen);
    EXPECT_COLOR(img, 98, 5, QColor(0, 255, 255));
}

// A 2x2 bitmap (red, green / blue, black) drawn 10 px per bitmap pixel from the origin.
struct BitmapFill : ::testing::Test {
    void SetUp() override {
        QImage img(2, 2, QImage::Format_ARGB32);
        img.setPixel(0, 0, qRgb(255, 0, 0));
        img.setPixel(1, 0, qRgb(0, 255, 0));
        img.setPixel(0, 1, qRgb(0, 0, 255));
        img.setPixel(1, 1, qRgb(0, 0, 0));
        // The id 7 is the one the fills below refer to. The environment keeps a pointer to the
        // dictionary member, so both live as long as the test object.
        dict.add(std::make_shared<swf::Bitmap>(7, img));
        env.dict = &dict;
    }
    QImage draw(Fill::Kind kind, swf::Quality q = swf::Quality::High,
                const swf::ColorTransform& cx = {}) {
        // At 10 px per bitmap pixel the picture covers 20 x 20 px of the 40 x 40 rectangle,
        // leaving the rest to show whether it is clipped or repeated.
        Fill f = Fill::bitmap(7, {10 * P, 0, 0, 10 * P, 0, 0}, kind);
        return render(*filledRect(f, pxRect(0, 0, 40, 40), env, 3), 40, 40, cx, 0, {q});
    }
    swf::Dictionary dict;
    swf::ParseEnv env;
};

TEST_F(BitmapFill, ClippedRepeatsEdgePixelsBeyondTheBitmap) {
    QImage img = draw(Fill::ClippedBitmapHard);
    EXPECT_COLOR(img, 5, 5, kRed);
    EXPECT_COLOR(img, 15, 5, kGreen);
    EXPECT_COLOR(img, 5, 15, kBlue);
    EXPECT_COLOR(img, 15, 15, kBlack);
    // x = 35 would be bitmap column 3; clipping holds it at column 1, which is green in the top
    // row.
    EXPECT_COLOR(img, 35, 5, kGreen);
    EXPECT_COLOR(img, 5, 35, kBlue);
    EXPECT_COLOR(img, 35, 35, kBlack);
}

TEST_F(BitmapFill, RepeatingTiles) {
    QImage img = draw(Fill::RepeatingBitmapHard);
    // x = 25 is bitmap column 2, which wraps round to column 0.
    EXPECT_COLOR(img, 25, 5, kRed);
    EXPECT_COLOR(img, 35, 5, kGreen);
    EXPECT_COLOR(img, 25, 35, kBlue);
    EXPECT_COLOR(img, 35, 35, kBlack);
}

TEST_F(BitmapFill, SmoothingFollowsStyleAndQuality) {
    struct Case {
        Fill::Kind kind;
        swf::Quality q;
        bool blended;
    } cases[] = {
        {Fill::ClippedBitmap, swf::Quality::High, true},
        {Fill::ClippedBitmapHard, swf::Quality::High, false},
        {Fill::ClippedBitmap, swf::Quality::Medium, false},
        {Fill::RepeatingBitmap, swf::Quality::Low, false},
    };
    for (const Case& c : cases) {
        QColor px = at(draw(c.kind, c.q), 9, 5);  // just left of the red/green border
        // The pixel's centre is half a pixel from the border at x = 10, so smoothing mixes in
        // plenty of green. A tolerance of 3 tells that from the pure red of hard sampling.
        EXPECT_EQ(!near(px, kRed, 3), c.blended) << int(c.kind) << " " << str(px);
    }
}

TEST_F(BitmapFill, SmoothedClippedBitmapDoesNotBleedAcrossItsEdges) {
    // The shape is exactly the bitmap: its left column must not pick up the right one.
    Fill f = Fill::bitmap(7, {10 * P, 0, 0, 10 * P, 0, 0}, Fill::ClippedBitmap);
    QImage img = render(*filledRect(f, pxRect(0, 0, 20, 20), env, 3), 40, 40);
    EXPECT_COLOR(img, 0, 0, kRed);
    EXPECT_COLOR(img, 19, 0, kGreen);
    EXPECT_COLOR(img, 0, 19, kBlue);
    // Edge pixels are repeated only within the shape, which ends at 20 px.
    EXPECT_COLOR(img, 25, 5, kWhite);
}

TEST_F(BitmapFill, ColourTransformAndMissingBitmap) {
    // All colour multipliers are 0 and blue gains 255, so even the repeated edge area turns blue.
    QImage img = draw(Fill::ClippedBitmapHard, swf::Quality::High, {0, 0, 0, 256, 0, 0, 255, 0});
    EXPECT_COLOR(img, 5, 5, kBlue);
    EXPECT_COLOR(img, 35, 35, kBlue);
    // No bitmap has id 99: the shape must still parse without an error, and its fill leaves the
    // white background as it was.
    Fill f = Fill::bitmap(99, {10 * P, 0, 0, 10 * P, 0, 0});
    EXPECT_COLOR(render(*filledRect(f, pxRect(0, 0, 40, 40), env), 40, 40), 5, 5, kWhite);
}

}  // namespace
