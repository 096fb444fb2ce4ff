/*
 * Checks how strokes are drawn, by rendering single-style outlines onto a white image and reading
 * pixels whose colour depends on width, cap, join or scaling. Each test builds a line style, has
 * it serialised and parsed as a DefineShape body, and draws the result, so writer, parser and
 * painter are exercised together. Coordinates are given in pixels and multiplied by P on the way
 * into the shape. Tests share no state.
 */
#include "tests/swf/paint_fixture.h"

using namespace painttest;
using swftest::Fill;
using swftest::Line;
using swftest::pxRect;
using swftest::ShapeBuilder;

namespace {

constexpr int P = swf::kTwipsPerPixel;

// An open polyline through px points with one line style, in DefineShape `version`.
std::shared_ptr<swf::Character> polyline(const Line& l, std::initializer_list<QPoint> pts,
                                         int version = 4) {
    ShapeBuilder s;
    s.line(s.addLine(l));
    // The first point is read before the loop, so the list must hold at least one.
    auto it = pts.begin();
    s.moveTo(it->x() * P, it->y() * P);
    for (++it; it != pts.end(); ++it) s.lineTo(it->x() * P, it->y() * P);
    return parseShape(version, shapeBody(version, 1, pxRect(0, 0, 100, 100), s));
}

Line style2(uint16_t widthPx, uint8_t cap, uint8_t joint) {
    Line l;
    l.style2 = true;
    l.width = widthPx * P;
    l.color = {0, 0, 0, 255};
    l.startCap = l.endCap = cap;
    l.joint = joint;
    l.miterLimit = 3;
    return l;
}

// 200 twips are 10 px, so a line centred on y = 50 covers rows 45 to 54: 46 and 53 lie inside, 42
// and 57 outside.
TEST(LineStyle, WidthIsInTwips) {
    Line l;
    l.width = 10 * P;
    l.color = {0, 0, 255, 255};
    QImage img = render(*polyline(l, {{10, 50}, {90, 50}}, 1), 100, 100);
    EXPECT_COLOR(img, 50, 46, kBlue);
    EXPECT_COLOR(img, 50, 53, kBlue);
    EXPECT_COLOR(img, 50, 57, kWhite);
    EXPECT_COLOR(img, 50, 42, kWhite);
}

// The line ends at x = 90 with a half width of 5. Pixel (93, 50) lies 3.5 px past the end, within
// a round or square cap. Pixel (94, 54) is 4.5 px off both ways, 6.4 px from the end point:
// outside the round cap, inside the square one.
TEST(LineStyle, Caps) {
    struct Case {
        uint8_t cap;
        bool at93x50, at94x54;
    } cases[] = {{0, true, false}, {1, false, false}, {2, true, true}};  // round, none, square
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.cap));
        QImage img = render(*polyline(style2(10, c.cap, 0), {{10, 50}, {90, 50}}), 100, 100);
        EXPECT_COLOR(img, 93, 50, c.at93x50 ? kBlack : kWhite);
        EXPECT_COLOR(img, 94, 54, c.at94x54 ? kBlack : kWhite);
    }
}

// The corner is at (90, 10) with a half width of 10. Pixel (96, 4) is about 8.5 px away, inside
// the round join but beyond the bevel's diagonal; (99, 1) is about 12.7 px away, so only the miter
// reaches it.
TEST(LineStyle, Joins) {
    struct Case {
        uint8_t joint;
        bool at96x4, at99x1;  // towards the outer corner at (100, 0)
    } cases[] = {{0, true, false}, {1, false, false}, {2, true, true}};  // round, bevel, miter
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.joint));
        QImage img =
            render(*polyline(style2(20, 1, c.joint), {{10, 10}, {90, 10}, {90, 90}}), 100, 100);
        EXPECT_COLOR(img, 96, 4, c.at96x4 ? kBlack : kWhite);
        EXPECT_COLOR(img, 99, 1, c.at99x1 ? kBlack : kWhite);
    }
}

TEST(LineStyle, ClosedRunsAreJoinedWhereTheyStart) {
    ShapeBuilder s;
    s.line(s.addLine(style2(20, 1, 2))).moveTo(20 * P, 20 * P);  // flat caps, miter joins
    s.lineTo(80 * P, 20 * P).lineTo(80 * P, 80 * P).lineTo(20 * P, 80 * P).lineTo(20 * P, 20 * P);
    QImage img = render(*parseShape(4, shapeBody(4, 1, pxRect(0, 0, 100, 100), s)), 100, 100);
    // With flat caps the two ends would leave the square from (10, 10) to (20, 20) empty.
    EXPECT_COLOR(img, 12, 12, kBlack);  // mitred, not two flat ends
    EXPECT_COLOR(img, 88, 12, kBlack);
    EXPECT_COLOR(img, 50, 50, kWhite);
}

// Looks at red alone, so it suits black lines on white; a red line would count as nothing.
int darkRows(const QImage& img, int x) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) n += qRed(img.pixel(x, y)) < 128;
    return n;
}

TEST(LineStyle, HairlinesStayOnePixelWide) {
    Line l;
    l.width = 0;
    l.color = {0, 0, 0, 255};
    QImage img =
        render(*polyline(l, {{10, 50}, {90, 50}}, 1), 100, 100, {}, 0, {swf::Quality::Low});
    EXPECT_EQ(darkRows(img, 50), 1);
    // Shrunk ten times, a 2 px line would vanish; it stays one pixel.
    l.width = 2 * P;
    // Scaled by 0.1 the line lands on y = 50 from x = 1 to 90, and its 2 px become 0.2.
    QImage small =
        render(*polyline(l, {{10, 500}, {900, 500}}, 1), 100, 100, {}, 0, {swf::Quality::Low}, 0.1);
    EXPECT_EQ(darkRows(small, 50), 1);
}

TEST(LineStyle, NoScaleFlagsKeepTheDeviceWidth) {
    struct Case {
        uint8_t flags;  // noHScale 0x04, noVScale 0x02 in the second style byte
        int rows;       // dark rows of a 2 px line drawn four times larger
    } cases[] = {{0x00, 8}, {0x06, 2}};
    for (const Case& c : cases) {
        ShapeBuilder s;
        s.line(s.addLine(style2(2, 1, 0))).moveTo(2 * P, 10 * P).lineTo(20 * P, 10 * P);
        swftest::Bytes body = shapeBody(4, 1, pxRect(0, 0, 25, 25), s);
        // id, two rects, flags byte, counts: the LINESTYLE2 flag byte follows its width.
        size_t at = body.size() - s.shapeWithStyle(4).size() + 4;
        body[at] |= c.flags;
        QImage img = render(*parseShape(4, body), 100, 100, {}, 0, {swf::Quality::Low}, 4);
        EXPECT_EQ(darkRows(img, 40), c.rows) << int(c.flags);
    }
}

TEST(LineStyle, FilledStrokeAndColourTransform) {
    Line l = style2(10, 0, 0);
    l.hasFill = true;
    l.fill = Fill::solid({0, 255, 0, 255});
    QImage img = render(*polyline(l, {{10, 50}, {90, 50}}), 100, 100);
    EXPECT_COLOR(img, 50, 50, kGreen);
    QImage cx = render(*polyline(style2(10, 0, 0), {{10, 50}, {90, 50}}), 100, 100,
                       {256, 256, 256, 256, 255, 0, 0, 0});
    EXPECT_COLOR(cx, 50, 50, kRed);
}

}  // namespace
