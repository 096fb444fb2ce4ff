#include "tests/swf/paint_fixture.h"

using namespace painttest;
using swftest::Fill;
using swftest::Line;
using swftest::ShapeBuilder;

namespace {

constexpr int P = swf::kTwipsPerPixel;

std::shared_ptr<swf::Character> shape(const ShapeBuilder& s, int version = 4) {
    return parseShape(version, shapeBody(version, 1, swftest::pxRect(0, 0, 100, 100), s));
}

QImage renderOn(const swf::Character& c, QColor background) {
    QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QPainter p(&img);
    p.scale(1.0 / P, 1.0 / P);
    c.draw(p, {}, 0, {});
    p.end();
    return img;
}

// Two white fills meeting at x = 30.5 px over black: the shared column shows no black.
TEST(Fidelity, NoSeamWhereTwoFillsMeet) {
    for (bool vertical : {true, false}) {
        ShapeBuilder s;
        int a = s.addFill(Fill::solid({255, 255, 255, 255}));
        int b = s.addFill(Fill::solid({255, 255, 255, 255}));
        const int m = 610;  // 30.5 px
        auto at = [vertical](int u, int v) { return vertical ? QPoint(u, v) : QPoint(v, u); };
        QPoint p0 = at(200, 200), p1 = at(m, 200), p2 = at(m, 1000), p3 = at(200, 1000),
               p4 = at(1200, 200), p5 = at(1200, 1000);
        // Left part: fill1 a, the shared edge with b on its other side; right part: fill1 b.
        s.moveTo(p0.x(), p0.y()).fill1(a).lineTo(p1.x(), p1.y());
        s.fill0(b).lineTo(p2.x(), p2.y());
        s.fill0(0).lineTo(p3.x(), p3.y()).lineTo(p0.x(), p0.y());
        s.moveTo(p1.x(), p1.y()).fill1(b).lineTo(p4.x(), p4.y()).lineTo(p5.x(), p5.y());
        s.lineTo(p2.x(), p2.y());
        if (!vertical) {
            // Drawn mirrored: the fills swap sides, which keeps them filling their parts.
            s = ShapeBuilder();
            a = s.addFill(Fill::solid({255, 255, 255, 255}));
            b = s.addFill(Fill::solid({255, 255, 255, 255}));
            s.moveTo(p0.x(), p0.y()).fill0(a).lineTo(p1.x(), p1.y());
            s.fill1(b).lineTo(p2.x(), p2.y());
            s.fill1(0).lineTo(p3.x(), p3.y()).lineTo(p0.x(), p0.y());
            s.moveTo(p1.x(), p1.y()).fill0(b).lineTo(p4.x(), p4.y()).lineTo(p5.x(), p5.y());
            s.lineTo(p2.x(), p2.y());
        }
        QImage img = renderOn(*shape(s), Qt::black);
        SCOPED_TRACE(vertical ? "vertical edge" : "horizontal edge");
        for (int k = 15; k < 45; ++k) {
            QPoint px = vertical ? QPoint(30, k) : QPoint(k, 30);
            EXPECT_COLOR(img, px.x(), px.y(), kWhite);
        }
        EXPECT_COLOR(img, vertical ? 20 : 30, vertical ? 30 : 20, kWhite);
    }
}

Line style2(uint16_t widthPx, uint8_t startCap, uint8_t endCap, bool noClose = false) {
    Line l;
    l.style2 = true;
    l.width = widthPx * P;
    l.color = {0, 0, 0, 255};
    l.startCap = startCap;
    l.endCap = endCap;
    l.joint = 2;  // miter
    l.miterLimit = 3;
    l.noClose = noClose;
    return l;
}

// A line from (10, 50) to (90, 50) px, 10 px wide, with different caps at its two ends.
TEST(Fidelity, StartAndEndCapsDiffer) {
    struct Case {
        uint8_t start, end;
        bool at7, at93, corner;  // (7, 50), (93, 50), (94, 54): round, square reach
    } cases[] = {{0, 1, true, false, false}, {1, 2, false, true, true}, {2, 0, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.start) << " " << int(c.end));
        ShapeBuilder s;
        s.line(s.addLine(style2(10, c.start, c.end)));
        s.moveTo(10 * P, 50 * P).lineTo(90 * P, 50 * P);
        QImage img = render(*shape(s), 100, 100);
        EXPECT_COLOR(img, 7, 50, c.at7 ? kBlack : kWhite);
        EXPECT_COLOR(img, 93, 50, c.at93 ? kBlack : kWhite);
        EXPECT_COLOR(img, 94, 54, c.corner ? kBlack : kWhite);
        EXPECT_COLOR(img, 50, 50, kBlack);
    }
}

// A square run that ends where it began is joined there, unless it says NoClose: then both
// of its ends get their (flat) caps and the corner stays open.
TEST(Fidelity, NoCloseLeavesTheLoopOpen) {
    for (bool noClose : {false, true}) {
        ShapeBuilder s;
        s.line(s.addLine(style2(10, 1, 1, noClose)));
        s.moveTo(20 * P, 20 * P)
            .lineTo(80 * P, 20 * P)
            .lineTo(80 * P, 80 * P)
            .lineTo(20 * P, 80 * P)
            .lineTo(20 * P, 20 * P);
        QImage img = render(*shape(s), 100, 100);
        EXPECT_COLOR(img, 16, 16, noClose ? kWhite : kBlack) << "noClose " << noClose;
        EXPECT_COLOR(img, 84, 16, kBlack);
    }
}

// A hairline on a whole-pixel coordinate covers one row of pixels, not two rows by half.
TEST(Fidelity, HairlinesSitOnPixelCentres) {
    ShapeBuilder s;
    Line l;
    l.width = 0;
    l.color = {0, 0, 0, 255};
    s.line(s.addLine(l));
    s.moveTo(10 * P, 50 * P).lineTo(90 * P, 50 * P).moveTo(30 * P, 10 * P).lineTo(30 * P, 90 * P);
    QImage img = render(*shape(s, 3), 100, 100);
    EXPECT_COLOR(img, 60, 50, kBlack);
    EXPECT_COLOR(img, 60, 49, kWhite);
    EXPECT_COLOR(img, 60, 51, kWhite);
    EXPECT_COLOR(img, 30, 70, kBlack);
    EXPECT_COLOR(img, 29, 70, kWhite);
}

}  // namespace
