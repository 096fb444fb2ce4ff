#include <random>

#include "swf/bitmap.h"
#include "tests/swf/paint_fixture.h"

using namespace painttest;
using swftest::Fill;
using swftest::pxRect;
using swftest::ShapeBuilder;

namespace {

constexpr int P = swf::kTwipsPerPixel;

std::shared_ptr<swf::Character> rectShape(int version, swf::Rgba color, swf::Rect r) {
    ShapeBuilder s;
    s.rect(r, s.addFill(Fill::solid(color)));
    return parseShape(version, shapeBody(version, 1, r, s));
}

TEST(ShapeFill, SolidColourPerVersion) {
    struct Case {
        int version;
        swf::Rgba color;
        QColor want;
    } cases[] = {
        {1, {255, 0, 0, 255}, kRed},
        {2, {0, 0, 255, 0}, kBlue},  // RGB only: the alpha byte is not in the file
        {3, {255, 0, 0, 128}, QColor(255, 127, 127)},
        {4, {0, 255, 0, 255}, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto shape = rectShape(c.version, c.color, pxRect(10, 10, 30, 30));
        QImage img = render(*shape, 60, 60);
        EXPECT_COLOR(img, 25, 25, c.want);
        EXPECT_COLOR(img, 5, 5, kWhite);
        EXPECT_COLOR(img, 45, 25, kWhite);
        EXPECT_EQ(shape->bounds().xMin, 10 * P);
    }
}

TEST(ShapeOutline, UnionOfFillsForFewAndManyParts) {
    for (int parts : {3, 40}) {
        SCOPED_TRACE(parts);
        ShapeBuilder s;
        for (int i = 0; i < parts; ++i)
            s.rect(pxRect(i * 10, 0, 8, 8), s.addFill(Fill::solid({uint8_t(i), 0, 0, 255})));
        auto shape = parseShape(2, shapeBody(2, 1, pxRect(0, 0, parts * 10, 8), s));
        QPainterPath outline = shape->outline(0);
        for (int i = 0; i < parts; ++i) {
            EXPECT_TRUE(outline.contains(QPointF((i * 10 + 4) * P, 4 * P))) << i;
            EXPECT_FALSE(outline.contains(QPointF((i * 10 + 9) * P, 4 * P))) << i;
        }
    }
}

TEST(ShapeFill, Fill0EdgesCutAHole) {
    ShapeBuilder s;
    int red = s.addFill(Fill::solid({255, 0, 0, 255}));
    s.rect(pxRect(0, 0, 100, 100), red);
    // The inner square runs the same way round, with the fill on its other side.
    s.fill1(0).fill0(red).moveTo(25 * P, 25 * P);
    s.lineTo(75 * P, 25 * P).lineTo(75 * P, 75 * P).lineTo(25 * P, 75 * P).lineTo(25 * P, 25 * P);
    auto shape = parseShape(1, shapeBody(1, 1, pxRect(0, 0, 100, 100), s));
    QImage img = render(*shape, 100, 100);
    EXPECT_COLOR(img, 50, 50, kWhite);
    EXPECT_COLOR(img, 10, 50, kRed);
    EXPECT_COLOR(img, 50, 90, kRed);
    EXPECT_TRUE(shape->outline(0).contains(QPointF(10 * P, 50 * P)));
    EXPECT_FALSE(shape->outline(0).contains(QPointF(50 * P, 50 * P)));
}

// Two fills that share an edge, written as one walk round the outside with style changes
// on the way: each fill's edges only close up once they are linked per style.
TEST(ShapeFill, ContoursAreLinkedAcrossStyleChanges) {
    ShapeBuilder s;
    int red = s.addFill(Fill::solid({255, 0, 0, 255}));
    int blue = s.addFill(Fill::solid({0, 0, 255, 255}));
    s.fill1(red).moveTo(0, 0).lineTo(50 * P, 0);
    s.fill1(blue).lineTo(100 * P, 0).lineTo(100 * P, 100 * P).lineTo(50 * P, 100 * P);
    s.fill1(red).lineTo(0, 100 * P).lineTo(0, 0);
    s.fill0(blue).fill1(red).moveTo(50 * P, 0).lineTo(50 * P, 100 * P);
    auto shape = parseShape(2, shapeBody(2, 1, pxRect(0, 0, 100, 100), s));
    QImage img = render(*shape, 100, 100);
    for (auto [x, y] : {std::pair{40, 10}, {10, 90}, {25, 50}, {45, 95}})
        EXPECT_COLOR(img, x, y, kRed);
    for (auto [x, y] : {std::pair{60, 10}, {90, 90}, {75, 50}, {55, 5}})
        EXPECT_COLOR(img, x, y, kBlue);
}

TEST(ShapeFill, CurvedEdgesBulge) {
    ShapeBuilder s;
    s.fill1(s.addFill(Fill::solid({0, 0, 0, 255}))).moveTo(0, 100 * P);
    s.lineTo(100 * P, 100 * P).curveTo(50 * P, 0, 0, 100 * P);  // apex at y = 50 px
    auto shape = parseShape(1, shapeBody(1, 1, pxRect(0, 0, 100, 100), s));
    QImage img = render(*shape, 100, 100);
    EXPECT_COLOR(img, 50, 60, kBlack);
    EXPECT_COLOR(img, 50, 40, kWhite);  // inside the triangle through the control point
    EXPECT_COLOR(img, 20, 75, kBlack);
}

TEST(ShapeFill, WindingRuleFlagOfShape4) {
    for (bool winding : {false, true}) {
        SCOPED_TRACE(winding);
        ShapeBuilder s;
        int f = s.addFill(Fill::solid({0, 0, 0, 255}));
        s.rect(pxRect(0, 0, 60, 60), f).rect(pxRect(30, 30, 60, 60), f);
        auto shape = parseShape(4, shapeBody(4, 1, pxRect(0, 0, 90, 90), s, winding ? 0x04 : 0));
        QImage img = render(*shape, 100, 100);
        EXPECT_COLOR(img, 10, 10, kBlack);
        EXPECT_COLOR(img, 45, 45, winding ? kBlack : kWhite);
    }
}

TEST(ShapeFill, NewStyleArraysStartALayerDrawnOnTop) {
    // Shape 2 written by hand: the test writer has no new-styles records.
    swftest::BitWriter w;
    w.u16(1);
    w.rect(pxRect(0, 0, 80, 80));
    auto styles = [&](swf::Rgba c) {
        w.u8(1);
        swftest::writeFill(w, Fill::solid(c), 2);
        w.u8(0);
        w.ub(1, 4);  // fill bits
        w.ub(0, 4);  // line bits
    };
    auto square = [&](int x, int y, int size, bool newStyles, swf::Rgba c) {
        w.ub(0, 1);
        w.ub(newStyles ? 0x15 : 0x05, 5);  // (new styles,) fill1, move
        w.ub(15, 5);
        w.sb(x * P, 15);
        w.sb(y * P, 15);
        w.ub(1, 1);  // fill1 = 1
        if (newStyles) styles(c);
        for (auto [dx, dy] : {std::pair{size, 0}, {0, size}, {-size, 0}, {0, -size}}) {
            w.ub(0x3, 2);  // edge, straight
            w.ub(14 - 2, 4);
            w.ub(1, 1);
            w.sb(dx * P, 14);
            w.sb(dy * P, 14);
        }
    };
    styles({255, 0, 0, 255});
    square(0, 0, 50, false, {});
    square(25, 25, 50, true, {0, 0, 255, 255});
    w.ub(0, 6);
    auto shape = parseShape(2, w.take());
    QImage img = render(*shape, 80, 80);
    EXPECT_COLOR(img, 10, 10, kRed);
    EXPECT_COLOR(img, 40, 40, kBlue);
    EXPECT_COLOR(img, 70, 70, kBlue);
}

TEST(ShapeFill, ColourTransformAppliesToSolidFills) {
    auto shape = rectShape(3, {255, 0, 0, 255}, pxRect(0, 0, 20, 20));
    struct Case {
        swf::ColorTransform cx;
        QColor want;
    } cases[] = {
        {{0, 256, 256, 256, 0, 0, 255, 0}, kBlue},
        {{256, 256, 256, 128, 0, 0, 0, 0}, QColor(255, 127, 127)},
        {{128, 256, 256, 256, 0, 100, 0, 0}, QColor(128, 100, 0)},
    };
    for (const Case& c : cases) EXPECT_COLOR(render(*shape, 20, 20, c.cx), 10, 10, c.want);
}

TEST(ShapeFill, QualityDecidesAntialiasing) {
    ShapeBuilder s;
    s.fill1(s.addFill(Fill::solid({0, 0, 0, 255}))).moveTo(0, 0);
    s.lineTo(100 * P, 30 * P).lineTo(0, 60 * P).lineTo(0, 0);
    auto shape = parseShape(1, shapeBody(1, 1, pxRect(0, 0, 100, 60), s));
    for (swf::Quality q : {swf::Quality::High, swf::Quality::Medium, swf::Quality::Low}) {
        QImage img = render(*shape, 100, 60, {}, 0, {q});
        int partial = 0;
        for (int x = 0; x < 100; ++x) {
            int v = qRed(img.pixel(x, 10));
            if (v > 10 && v < 245) ++partial;
        }
        if (q == swf::Quality::Low)
            EXPECT_EQ(partial, 0);
        else
            EXPECT_GT(partial, 0);
    }
}

swftest::Bytes complexShape() {
    ShapeBuilder s;
    int g = s.addFill(Fill::linear({0.05, 0, 0, 0.05, 800, 800},
                                   {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}}));
    int b = s.addFill(Fill::bitmap(9, {20, 0, 0, 20, 0, 0}));
    swftest::Line l;
    l.style2 = true;
    l.joint = 2;
    int line = s.addLine(l);
    s.rect(pxRect(0, 0, 40, 40), g, line).fill0(b).curveTo(10 * P, 10 * P, 20 * P, 0);
    return shapeBody(4, 5, pxRect(0, 0, 40, 40), s);
}

TEST(ShapeParse, TruncatedBodiesNeverCrash) {
    swftest::Bytes full = complexShape();
    ASSERT_TRUE(swf::parseShapeTag(83, full, {}).character);
    for (size_t n = 0; n < full.size(); ++n) {
        swftest::Bytes cut(full.begin(), full.begin() + n);
        swf::ParseResult r = swf::parseShapeTag(83, cut, {});
        EXPECT_FALSE(r.error.empty()) << "length " << n;
        if (r.character) render(*r.character, 40, 40);
    }
}

TEST(ShapeParse, HugeCountsAndBadTypesAreErrors) {
    swftest::BitWriter w;
    w.u16(1);
    w.rect(pxRect(0, 0, 10, 10));
    w.u8(0xff);
    w.u16(0xffff);  // 65535 fill styles promised, none there
    EXPECT_FALSE(swf::parseShapeTag(22, w.take(), {}).character);

    swftest::BitWriter t;
    t.u16(1);
    t.rect(pxRect(0, 0, 10, 10));
    t.u8(1);
    t.u8(0x77);  // no such fill type
    EXPECT_FALSE(swf::parseShapeTag(2, t.take(), {}).character);
    EXPECT_FALSE(swf::parseShapeTag(99, {}, {}).character);
}

TEST(ShapeParse, RandomBytesNeverCrash) {
    std::mt19937 rng(1234);
    swftest::Bytes seed = complexShape();
    for (int i = 0; i < 3000; ++i) {
        swftest::Bytes b = seed;
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int f = 0; f < flips; ++f) b[rng() % b.size()] = static_cast<uint8_t>(rng());
        int code = std::array{2, 22, 32, 83, 46, 84}[rng() % 6];
        swf::ParseResult r = swf::parseShapeTag(code, b, {});
        if (r.character) {
            render(*r.character, 16, 16);
            r.character->outline(0);
        }
    }
}

}  // namespace
