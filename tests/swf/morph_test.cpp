/*
 * Writes morph shape bodies field by field, parses them and draws them at chosen ratios, where 0
 * is the start shape and 65535 the end. One body builder joins bounds, styles and two edge lists,
 * and the tests vary its parameters or patch and cut its bytes. Those patches depend on the exact
 * field order, so a change to the layout must be carried into the offsets the tests compute.
 */
#include "tests/swf/paint_fixture.h"

using namespace painttest;
using swftest::BitWriter;
using swftest::pxRect;

namespace {

constexpr int P = swf::kTwipsPerPixel;

// SHAPE edges of a square of `size` px at (x, y) px, one fill bit and one line bit; the
// start shape selects fill 1 and line 1, the end shape only moves.
swftest::Bytes squareEdges(int x, int y, int size, bool styles) {
    BitWriter w;
    w.ub(1, 4);
    w.ub(1, 4);
    w.ub(0, 1);
    // Without styles only the move flag is set, and the index bits below must then be left out
    // too, or the reader would take them for edges.
    w.ub(styles ? 0x0d : 0x01, 5);  // line, fill1, move
    w.ub(16, 5);
    w.sb(x * P, 16);
    w.sb(y * P, 16);
    if (styles) {
        w.ub(1, 1);  // fill1
        w.ub(1, 1);  // line
    }
    // Right, down, left, up: clockwise on screen, which keeps the inside on the right, the side
    // fill 1 paints. Signed 14-bit deltas reach 8191 twips, so `size` can be at most 409 px.
    for (auto [dx, dy] : {std::pair{size, 0}, {0, size}, {-size, 0}, {0, -size}}) {
        w.ub(0x3, 2);
        w.ub(14 - 2, 4);
        w.ub(1, 1);
        w.sb(dx * P, 14);
        w.sb(dy * P, 14);
    }
    // A record of type 0 with no flags set ends the edge list.
    w.ub(0, 6);
    return w.take();
}

// The defaults give a red square turning blue while its outline grows from 2 to 10 px. For a
// gradient the two colours are the start and end of both stops.
struct MorphParams {
    int version = 1;
    uint8_t fillType = 0x00;  // solid or linear gradient
    swf::Rgba startColor{255, 0, 0, 255}, endColor{0, 0, 255, 255};
    uint16_t startWidth = 2 * P, endWidth = 10 * P;
};

// A square 40 px wide moving from x = 0 to x = 60 px while its fill and outline change.
swftest::Bytes morphBody(const MorphParams& m) {
    BitWriter w;
    w.u16(3);
    w.rect(pxRect(0, 0, 40, 40));
    w.rect(pxRect(60, 0, 40, 40));
    // The second version carries edge bounds as well, then a flags byte.
    if (m.version == 2) {
        w.rect(pxRect(0, 0, 40, 40));
        w.rect(pxRect(60, 0, 40, 40));
        w.u8(0);
    }
    // Styles go into their own writer because their size must be known before the offset that
    // precedes them is written.
    BitWriter styles;
    styles.u8(1);
    styles.u8(m.fillType);
    if (m.fillType == 0x00) {
        styles.rgba(m.startColor);
        styles.rgba(m.endColor);
    } else {
        // A gradient spans 32768 units around its origin, so this scale makes it 40 px wide; the
        // shifts to 20 and 80 px centre it on the start and end squares.
        double s = 40.0 * P / 32768;
        styles.matrix({s, 0, 0, s, 20 * P, 0});
        styles.matrix({s, 0, 0, s, 80 * P, 0});
        styles.u8(2);
        // Both stops get the same pair of colours, so at a given ratio the square has one colour
        // throughout and a single pixel can be checked.
        for (uint8_t ratio : {0, 255}) {
            styles.u8(ratio);
            styles.rgba(m.startColor);
            styles.u8(ratio);
            styles.rgba(m.endColor);
        }
    }
    styles.u8(1);
    styles.u16(m.startWidth);
    styles.u16(m.endWidth);
    if (m.version == 2) styles.u16(0);  // round caps and joins, no fill
    styles.rgba({0, 0, 0, 255});
    styles.rgba({0, 128, 0, 255});
    swftest::Bytes start = squareEdges(0, 0, 40, true);
    const swftest::Bytes& st = styles.data();
    // The offset counts from just behind itself to the end edges, thus styles plus start edges.
    w.u32(static_cast<uint32_t>(st.size() + start.size()));
    w.bytes(st);
    w.bytes(start);
    w.bytes(squareEdges(60, 0, 40, false));
    return w.take();
}

std::shared_ptr<swf::Character> parseMorph(const MorphParams& m) {
    swf::ParseResult r = swf::parseShapeTag(m.version == 2 ? 84 : 46, morphBody(m), {});
    // ASSERT_TRUE cannot be used in a function that returns a value, so callers check the pointer
    // again before drawing.
    EXPECT_TRUE(r.character) << r.error;
    EXPECT_EQ(r.error, "");
    return r.character;
}

TEST(MorphShape, EdgesFillsAndLinesFollowTheRatio) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        MorphParams params;
        params.version = version;
        auto morph = parseMorph(params);
        ASSERT_TRUE(morph);
        QImage start = render(*morph, 120, 60, {}, 0);
        EXPECT_COLOR(start, 20, 20, kRed);
        EXPECT_COLOR(start, 80, 20, kWhite);
        EXPECT_COLOR(start, 20, 43, kWhite);  // a 2 px outline

        // Half way the square spans x = 30 to 70 and its outline is 6 px wide, so x = 10 is clear
        // of both. Red has fallen to 127 and blue risen to 128.
        QImage half = render(*morph, 120, 60, {}, 32768);
        EXPECT_COLOR(half, 50, 20, QColor(127, 0, 128));
        EXPECT_COLOR(half, 10, 20, kWhite);

        QImage end = render(*morph, 120, 60, {}, 65535);
        EXPECT_COLOR(end, 80, 20, kBlue);
        EXPECT_COLOR(end, 20, 20, kWhite);
        // The outline is centred on y = 40: at 10 px it reaches 45 and covers row 43, while at 2
        // px it stops at 41.
        EXPECT_COLOR(end, 80, 43, QColor(0, 128, 0));  // a 10 px outline in its end colour

        EXPECT_TRUE(morph->outline(65535).contains(QPointF(80 * P, 20 * P)));
        EXPECT_FALSE(morph->outline(0).contains(QPointF(80 * P, 20 * P)));
        // Bounds take no ratio, so they must reach the end square's right edge at 60 + 40 px.
        EXPECT_EQ(morph->bounds().xMax, 100 * P);
    }
}

TEST(MorphShape, GradientsMoveAndChangeColour) {
    MorphParams params;
    params.fillType = 0x10;
    params.startColor = {255, 0, 0, 255};
    params.endColor = {0, 255, 0, 255};
    auto morph = parseMorph(params);
    ASSERT_TRUE(morph);
    EXPECT_COLOR(render(*morph, 120, 60, {}, 0), 20, 20, kRed);
    EXPECT_COLOR(render(*morph, 120, 60, {}, 65535), 80, 20, kGreen);
    // A red multiplier of 0 turns the red start colour black.
    EXPECT_COLOR(render(*morph, 120, 60, {0, 256, 256, 256, 0, 0, 0, 0}, 0), 20, 20, kBlack);
}

// Real files write 0 for the end-edges offset: the end edges then follow the start edges.
TEST(MorphShape, EndEdgesOffsetZero) {
    swftest::Bytes body = morphBody({});
    BitWriter rect;
    rect.rect(pxRect(0, 0, 40, 40));
    // Skips the two id bytes and both bounds. Doubling one rectangle's size holds only while the
    // two encode to the same number of bytes.
    size_t offsetAt = 2 + 2 * rect.data().size();
    std::fill_n(body.begin() + static_cast<long>(offsetAt), 4, 0);
    swf::ParseResult r = swf::parseShapeTag(46, body, {});
    ASSERT_TRUE(r.character) << r.error;
    EXPECT_EQ(r.error, "");
    QImage half = render(*r.character, 120, 60, {}, 32768);
    EXPECT_COLOR(half, 50, 20, QColor(127, 0, 128));
    EXPECT_COLOR(half, 10, 20, kWhite);
}

TEST(MorphShape, BadBodiesAreErrors) {
    swftest::Bytes full = morphBody({});
    // Each proper prefix, the empty one included, must report an error. A character may still come
    // back, and is then drawn between its two shapes to show that partial data can be painted.
    for (size_t n = 0; n < full.size(); ++n) {
        swf::ParseResult r = swf::parseShapeTag(46, std::span(full).first(n), {});
        EXPECT_FALSE(r.error.empty()) << n;
        if (r.character) render(*r.character, 20, 20, {}, 30000);
    }
    swftest::Bytes badOffset = full;
    BitWriter rect;
    rect.rect(pxRect(0, 0, 40, 40));
    size_t offsetAt = 2 + 2 * rect.data().size();  // after the id and both bounds
    // The offset is little-endian, so this sets its top byte and points some two billion bytes
    // ahead, far past the body.
    badOffset[offsetAt + 3] = 0x7f;
    EXPECT_FALSE(swf::parseShapeTag(46, badOffset, {}).character);
}

}  // namespace
