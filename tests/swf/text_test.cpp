/*
 * Builds SWF font, text and edit field tag bodies byte by byte, parses them with the swf library
 * and checks what gets drawn. The builders share fixed ids: the font is 1, static text 2, the edit
 * field 3, so a font has to be in the dictionary before a tag that refers to it is parsed. Static
 * text goes through a fixture that holds the dictionary and parse environment; edit fields are
 * parsed directly. Checks sample single pixels at computed places, or count dark pixels where the
 * exact glyph shapes depend on a system font.
 */
#include <random>

#include "swf/edittext.h"
#include "swf/font.h"
#include "swf/text.h"
#include "tests/swf/paint_fixture.h"

using namespace painttest;
using swftest::BitWriter;
using swftest::Bytes;
using swftest::ShapeBuilder;

namespace {

// Tag bodies hold positions and sizes in twips, 20 to a pixel, so pixel values are multiplied by
// this: 10 px becomes 200.
constexpr int P = swf::kTwipsPerPixel;

// Glyph 0: a full-height box, glyph 1: a box of half the height, both half an em wide,
// standing on the baseline. `unit` is 1 for DefineFont/2, 20 for DefineFont3.
std::vector<Bytes> glyphShapes(int unit, bool outlines = true) {
    std::vector<Bytes> out;
    for (int top : {-1024, -512}) {
        ShapeBuilder s;
        // Without outlines a shape is still written, only empty, so the glyph count, offsets and
        // codes keep their layout. The order is left, right, top, bottom; y grows downwards, which
        // is why a box standing on the baseline has a negative top.
        if (outlines) s.rect({0, 512 * unit, top * unit, 0}, 1);
        out.push_back(s.shapeOnly());
    }
    return out;
}

// DefineFont2 (code 48) or DefineFont3 (75) body with codes 'A' and 'B'.
Bytes font2Body(int code, bool outlines = true, const std::string& name = "Test") {
    std::vector<Bytes> glyphs = glyphShapes(code == 75 ? 20 : 1, outlines);
    BitWriter w;
    w.u16(1);
    w.u8(0x80);  // layout, narrow offsets and codes
    w.u8(0);
    w.u8(static_cast<uint8_t>(name.size()));
    w.bytes(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
    w.u16(static_cast<uint16_t>(glyphs.size()));
    // Offsets count from the start of the offset table, which has one 16-bit entry per glyph and
    // one for the code table. With two glyphs the first shape is at 2 * 2 + 2 = 6.
    uint16_t offset = static_cast<uint16_t>(2 * glyphs.size() + 2);
    for (const Bytes& g : glyphs) {
        w.u16(offset);
        offset = static_cast<uint16_t>(offset + g.size());
    }
    // After the loop the offset stands just past the last shape, which is where the codes start.
    w.u16(offset);  // code table
    for (const Bytes& g : glyphs) w.bytes(g);
    w.u8('A');
    w.u8('B');
    // Ascent 900 and descent 124 make up the 1024-unit em, followed by leading 0 and an advance of
    // 512 for each glyph. EmbeddedFontOutlinesWhenAskedFor computes its baseline from the 900, so
    // change them together.
    w.u16(900);
    w.u16(124);
    w.u16(0);
    w.u16(512);
    w.u16(512);
    for (int i = 0; i < 2; ++i) w.rect({0, 512, -1024, 0});
    w.u16(0);  // kerning
    return w.take();
}

// DefineText (11) or DefineText2 (33): glyphs 0, 1, 0 of font 1 at (10, 30) px, 20 px high.
Bytes textBody(int code, swf::Rgba color, swf::Matrix m = {}) {
    BitWriter w;
    w.u16(2);
    w.rect(swftest::pxRect(0, 0, 100, 50));
    w.matrix(m);
    // Two bits are enough for glyph indices 0 and 1. Advances are signed, so ten bits reach 511,
    // enough for 15 * 20 = 300 twips.
    w.u8(2);     // glyph bits
    w.u8(10);    // advance bits
    w.u8(0x8f);  // font, colour, y, x
    w.u16(1);
    // DefineText stores three colour bytes and DefineText2 four; writing the wrong number would
    // shift every field after it.
    if (code == 33)
        w.rgba(color);
    else
        w.rgb(color);
    w.u16(10 * P);
    w.u16(30 * P);
    w.u16(20 * P);
    w.u8(3);
    for (int g : {0, 1, 0}) {
        w.ub(g, 2);
        w.sb(15 * P, 10);
    }
    // A zero byte in place of a record header ends the text records.
    w.u8(0);
    return w.take();
}

struct TextTest : ::testing::Test {
    // Parses a font, adds it to the dictionary, then parses a text tag that uses it. An empty
    // fontBody stands for font2Body(fontCode), so a caller with another font tag, such as code 10,
    // must pass its own body. The result may be null, so tests assert it before drawing.
    std::shared_ptr<swf::Character> text(int fontCode, int textCode, swf::Rgba color,
                                         const Bytes& fontBody = {}, swf::Matrix m = {}) {
        swf::ParseResult f =
            swf::parseFontTag(fontCode, fontBody.empty() ? font2Body(fontCode) : fontBody, env);
        // Only a character is required here, not an empty error: a font with a broken code table
        // reports an error and yields a usable character as well.
        EXPECT_TRUE(f.character) << f.error;
        if (f.character) dict.add(f.character);
        // The text body names font 1 by id, so the dictionary must be set before parseTextTag
        // runs.
        env.dict = &dict;
        swf::ParseResult t = swf::parseTextTag(textCode, textBody(textCode, color, m), env);
        EXPECT_TRUE(t.character) << t.error;
        EXPECT_EQ(t.error, "");
        return t.character;
    }
    swf::Dictionary dict;
    swf::ParseEnv env{6};
};

// Glyph boxes are 10 px wide (half of 20), at x 10, 25 and 40 px; baseline y = 30 px.
void expectGlyphBoxes(const QImage& img, const QColor& c) {
    // With a 20 px em on baseline 30, the full boxes cover rows 10 to 30 and the half box rows 20
    // to 30. Each sample lies well inside or outside a box, away from blended edges.
    EXPECT_COLOR(img, 15, 15, c);       // full height glyph
    EXPECT_COLOR(img, 30, 25, c);       // half height glyph, low part
    EXPECT_COLOR(img, 30, 15, kWhite);  // above it
    EXPECT_COLOR(img, 45, 12, c);
    EXPECT_COLOR(img, 22, 20, kWhite);  // between glyphs
    EXPECT_COLOR(img, 15, 33, kWhite);  // below the baseline
}

TEST_F(TextTest, OutlineGlyphsOfFont2And3) {
    for (int fontCode : {48, 75}) {
        SCOPED_TRACE(fontCode);
        auto t = text(fontCode, 11, {255, 0, 0, 255});
        ASSERT_TRUE(t);
        expectGlyphBoxes(render(*t, 100, 50), kRed);
        // The outline is in twips, so the sampled pixel position is scaled by P.
        EXPECT_TRUE(t->outline(0).contains(QPointF(15 * P, 15 * P)));
    }
    auto font = std::dynamic_pointer_cast<const swf::Font>(dict.get(1));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->data().name, "Test");
    EXPECT_EQ(font->charOf(1), QChar('B'));
    EXPECT_EQ(font->data().advances.size(), 2u);
}

TEST_F(TextTest, FontWithABrokenCodeTableStillDrawsItsGlyphs) {
    Bytes body = font2Body(48);
    // id, flags, language, name length, "Test", glyph count, two offsets: the code table offset.
    const size_t at = 2 + 1 + 1 + 1 + 4 + 2 + 4;
    body[at] = 0xff;
    body[at + 1] = 0x7f;
    // Parsed once directly to see the error text, since text() does not hand it back; text() then
    // parses the same body again for drawing.
    swf::ParseResult f = swf::parseFontTag(48, body, env);
    ASSERT_TRUE(f.character);
    EXPECT_NE(f.error.find("code table"), std::string::npos) << f.error;
    auto t = text(48, 11, {255, 0, 0, 255}, body);
    ASSERT_TRUE(t);
    expectGlyphBoxes(render(*t, 100, 50), kRed);
}

TEST_F(TextTest, Text2AlphaMatrixAndColourTransform) {
    auto t = text(48, 33, {0, 0, 255, 128}, {}, swftest::translate(20 * P, 10 * P));
    ASSERT_TRUE(t);
    QImage img = render(*t, 100, 50);
    // The shift moves the first box to x 30 to 40 and y 20 to 40. Blue at alpha 128 over white
    // leaves 255 - 128 = 127 of red and green.
    EXPECT_COLOR(img, 35, 25, QColor(127, 127, 255));
    EXPECT_COLOR(img, 15, 15, kWhite);  // moved away by the text matrix
    // Multipliers are in 256ths, so 512 doubles the alpha: 128 becomes 256, which is capped at 255
    // and gives solid blue.
    EXPECT_COLOR(render(*t, 100, 50, {256, 256, 256, 512, 0, 0, 0, 0}), 35, 25, kBlue);
}

TEST_F(TextTest, DefineFontWithFontInfo) {
    std::vector<Bytes> glyphs = glyphShapes(1);
    BitWriter w;
    w.u16(1);
    // DefineFont has no glyph count. The first offset is the size of the offset table, 4 bytes,
    // and so also tells that there are two glyphs.
    w.u16(4);
    w.u16(static_cast<uint16_t>(4 + glyphs[0].size()));
    for (const Bytes& g : glyphs) w.bytes(g);
    auto t = text(10, 11, {0, 0, 0, 255}, w.take());
    ASSERT_TRUE(t);
    expectGlyphBoxes(render(*t, 100, 50), kBlack);

    // Both tags are applied in turn to the same font 1, so the second round also shows that newer
    // codes replace the earlier ones: glyph 1 goes from 'y' to 0x42f.
    for (int code : {13, 62}) {
        BitWriter info;
        info.u16(1);
        info.u8(5);
        info.bytes(Bytes{'A', 'r', 'i', 'a', 'l'});
        info.u8(code == 13 ? 0x02 : 0x03);  // bold (FontInfo2: wide codes too)
        // Only DefineFontInfo2 has a language byte, between the flags and the codes.
        if (code == 62) info.u8(1);
        if (code == 13)
            info.bytes(Bytes{'x', 'y'});
        else {
            info.u16(0x416);
            info.u16(0x42f);
        }
        std::string error;
        ASSERT_TRUE(swf::applyFontInfo(code, info.data(), dict, &error)) << error;
        auto font = std::dynamic_pointer_cast<const swf::Font>(dict.get(1));
        EXPECT_EQ(font->data().name, "Arial");
        EXPECT_TRUE(font->data().bold);
        EXPECT_EQ(font->charOf(1), code == 13 ? QChar('y') : QChar(0x42f));
        EXPECT_TRUE(font->hasOutlines());
    }
    std::string error;
    // The first body names font 9, which is not in the dictionary; the second is too short for
    // even the 16-bit font id.
    EXPECT_FALSE(swf::applyFontInfo(13, Bytes{9, 0, 0, 0}, dict, &error));
    EXPECT_NE(error.find("no such font"), std::string::npos);
    EXPECT_FALSE(swf::applyFontInfo(13, Bytes{1}, dict, &error));
}

// Counts pixels with a grey value below 160. Coloured text counts too: pure blue has grey 39.
// QRect's right and bottom are inclusive, hence the <= in both loops, and an empty rectangle gives
// 0. The rectangle must lie within the image.
int inkIn(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 160;
    return n;
}

TEST_F(TextTest, DeviceFontTextUsesASystemFont) {
    // The embedded shapes are empty, so any ink has to come from the system font behind "_sans".
    auto t = text(48, 11, {0, 0, 0, 255}, font2Body(48, false, "_sans"));
    ASSERT_TRUE(t);
    QImage img = render(*t, 100, 50);
    EXPECT_GT(inkIn(img, QRect(10, 12, 14, 19)), 10);  // an "A" from x 10 px, 20 px high
    EXPECT_GT(inkIn(img, QRect(25, 12, 14, 19)), 10);  // a "B" from x 25 px
    EXPECT_EQ(inkIn(img, QRect(0, 35, 100, 15)), 0);   // nothing far below the baseline
}

// Writes a DefineEditText body with id 3. The flags decide which optional fields follow, and their
// order is fixed: font and height, colour, layout, variable name, text. The text is left out
// unless 0x80 is set, and align has no effect without 0x2000.
Bytes editBody(uint16_t flags, const std::string& text, uint8_t align = 0,
               uint16_t height = 20 * P) {
    BitWriter w;
    w.u16(3);
    w.rect(swftest::pxRect(0, 0, 200, 40));
    w.u8(static_cast<uint8_t>(flags & 0xff));
    w.u8(static_cast<uint8_t>(flags >> 8));
    if (flags & 0x01) {
        w.u16(1);
        w.u16(height);
    }
    if (flags & 0x04) w.rgba({0, 0, 255, 255});
    if (flags & 0x2000) {
        w.u8(align);
        w.u16(0);
        w.u16(0);
        w.u16(0);
        w.u16(0);
    }
    w.string("field");
    if (flags & 0x80) w.string(text);
    return w.take();
}

// The low byte of these values is the first flag byte in the tag, the high byte the second.
constexpr uint16_t kHasText = 0x80, kMultiline = 0x20, kPassword = 0x10, kColor = 0x04,
                   kFont = 0x01, kLayout = 0x2000, kBorder = 0x0800, kHtml = 0x0200;

// Parses without a dictionary, so it suits fields that name no font; tests with kFont call
// parseTextTag with their own environment. A failed parse gives a null pointer, which callers
// assert on.
std::shared_ptr<swf::EditText> parseEdit(const Bytes& body) {
    swf::ParseResult r = swf::parseTextTag(37, body, {6});
    EXPECT_TRUE(r.character) << r.error;
    return std::dynamic_pointer_cast<swf::EditText>(r.character);
}

TEST(EditText, TextFlagsAndHtml) {
    // Carriage returns and <br> become newlines, and a paragraph end adds one only between
    // paragraphs, not after the last. Entities are decoded and plain text is read as UTF-8.
    struct Case {
        uint16_t flags;
        std::string text, shown;
    } cases[] = {
        {kHasText | kMultiline, "one\rtwo", "one\ntwo"},
        {kHasText | kHtml, "<p align=\"left\"><font face=\"Arial\"><b>Hi</b> there</font></p>",
         "Hi there"},
        {kHasText | kHtml | kMultiline, "<p>a<br>b</p><p>c&amp;d</p>", "a\nb\nc&d"},
        {kHasText, "\xd0\x96\xd0\xb4\xd1\x91\xd0\xbc", "\u0416\u0434\u0451\u043c"},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        auto e = parseEdit(editBody(c.flags, c.text));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->field().text, QString::fromStdString(c.shown));
        EXPECT_EQ(e->field().variable, "field");
        EXPECT_EQ(e->field().multiline, bool(c.flags & kMultiline));
    }
}

TEST(EditText, DrawsInItsBoundsColourAndAlignment) {
    const uint16_t base = kHasText | kColor | kLayout | kBorder;
    auto left = parseEdit(editBody(base, "WWWW", 0));
    auto right = parseEdit(editBody(base, "WWWW", 1));
    ASSERT_TRUE(left && right);
    QImage l = render(*left, 220, 60);
    QImage r = render(*right, 220, 60);
    // The field is 200 px wide and the rectangles start at 2 to keep clear of the border. Short
    // text must leave ink at its own side and none at the other.
    EXPECT_GT(inkIn(l, QRect(2, 2, 80, 36)), 20);
    EXPECT_EQ(inkIn(l, QRect(120, 2, 78, 36)), 0);
    EXPECT_EQ(inkIn(r, QRect(2, 2, 80, 36)), 0);
    EXPECT_GT(inkIn(r, QRect(120, 2, 78, 36)), 20);
    EXPECT_COLOR(l, 0, 20, kBlack);    // border
    EXPECT_COLOR(l, 210, 20, kWhite);  // outside the field
    // One nearly blue pixel is enough, because thin strokes may be blended with the white ground.
    bool blue = false;
    for (int x = 2; x < 80 && !blue; ++x)
        for (int y = 2; y < 38 && !blue; ++y) blue = near(at(l, x, y), kBlue, 40);
    EXPECT_TRUE(blue);
    auto pw = parseEdit(editBody(kHasText | kPassword, "secret"));
    ASSERT_TRUE(pw);
    EXPECT_EQ(pw->field().text, "secret");
    // The field keeps the real text while the drawing must equal, pixel for pixel, that of one
    // asterisk per character: six for "secret".
    EXPECT_EQ(render(*pw, 220, 60), render(*parseEdit(editBody(kHasText, "******")), 220, 60));
}

TEST(EditText, WordWrapNeedsMultiline) {
    constexpr uint16_t kWordWrap = 0x40;
    struct Case {
        uint16_t flags;
        bool secondLine;
    } cases[] = {{kWordWrap | kMultiline, true}, {kMultiline, false}, {kWordWrap, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto e = parseEdit(
            editBody(kHasText | c.flags, "lorem ipsum dolor sit amet consectetur adipiscing"));
        ASSERT_TRUE(e);
        QImage img = render(*e, 220, 60);  // 12 px text in a 200 x 40 px field
        // Rows 2 to 15 hold the first line and rows 20 to 37 the second, so ink in the lower band
        // means the text was wrapped.
        EXPECT_GT(inkIn(img, QRect(2, 2, 196, 14)), 0);
        EXPECT_EQ(inkIn(img, QRect(2, 20, 196, 18)) > 0, c.secondLine);
    }
}

TEST(EditText, ClippedToItsBoundsUnlessAutoSized) {
    constexpr uint16_t kAutoSize = 0x4000;
    const std::string longText(40, 'W');
    for (bool autoSize : {false, true}) {
        auto e = parseEdit(editBody(kHasText | (autoSize ? kAutoSize : 0), longText));
        ASSERT_TRUE(e);
        QImage img = render(*e, 400, 60);
        // Columns 205 to 394 are outside the 200 px field, so ink there means the text was not
        // clipped.
        EXPECT_EQ(inkIn(img, QRect(205, 0, 190, 40)) > 0, autoSize);
    }
}

TEST(EditText, EmbeddedFontOutlinesWhenAskedFor) {
    constexpr uint16_t kUseOutlines = 0x0100;
    swf::Dictionary dict;
    swf::ParseEnv env{6, {}, &dict};
    dict.add(swf::parseFontTag(48, font2Body(48), env).character);
    struct Case {
        uint16_t flags;
        uint8_t align;
        int aLeft;  // left edge of the "A" box, px
    } cases[] = {{0, 0, 2}, {kLayout, 1, 178}, {kLayout, 2, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aLeft);
        Bytes body = editBody(kHasText | kFont | kColor | kUseOutlines | c.flags, "AB", c.align);
        swf::ParseResult r = swf::parseTextTag(37, body, env);
        ASSERT_TRUE(r.character) << r.error;
        QImage img = render(*r.character, 220, 60);
        // Glyphs are half an em wide; the baseline is 2 + 900/1024 * 20 px down.
        EXPECT_COLOR(img, c.aLeft + 5, 10, kBlue);
        EXPECT_COLOR(img, c.aLeft + 15, 5, kWhite);
        EXPECT_COLOR(img, c.aLeft + 15, 15, kBlue);
        EXPECT_COLOR(img, c.aLeft + 5, 22, kWhite);
        // Nothing may follow the two glyphs. For the right-aligned case the width is 200 - 178 -
        // 22 = 0, so no column is looked at.
        EXPECT_EQ(inkIn(img, QRect(c.aLeft + 22, 0, 200 - c.aLeft - 22, 40)), 0);
    }
}

TEST(EditText, HugeSystemFontSizesAreScaledOutlines) {
    swf::Dictionary dict;
    swf::ParseEnv env{6, {}, &dict};
    dict.add(swf::parseFontTag(48, font2Body(48, false, "_sans"), env).character);
    struct Case {
        uint16_t height;  // twips
        double zoom;
        int inkTop, inkBottom;  // first and last rows with ink: the capital H, px
    } cases[] = {{100 * P, 1, 22, 94}, {60000, 0.02, 12, 55}};  // DejaVu Sans
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        constexpr uint16_t kAutoSize = 0x4000;  // not clipped to the 40 px field
        Bytes body = editBody(kHasText | kFont | kAutoSize, "H\xe2\x9c\x93", 0, c.height);
        swf::ParseResult r = swf::parseTextTag(37, body, env);
        ASSERT_TRUE(r.character) << r.error;
        QImage img = render(*r.character, 220, 150, {}, 0, {}, c.zoom);
        // If no row has ink both stay -1, which is outside the tolerance of either expected row,
        // so a blank image fails.
        int top = -1, bottom = -1;
        for (int y = 0; y < img.height(); ++y) {
            if (inkIn(img, QRect(0, y, 220, 1)) == 0) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        EXPECT_NEAR(top, c.inkTop, 6);
        EXPECT_NEAR(bottom, c.inkBottom, 6);
    }
}

TEST(TextParse, CutAndScrambledBodiesNeverCrash) {
    swf::Dictionary dict;
    swf::ParseEnv env{6, {}, &dict};
    dict.add(swf::parseFontTag(48, font2Body(48), env).character);
    std::vector<std::pair<int, Bytes>> bodies = {
        {48, font2Body(48)},
        {75, font2Body(75)},
        {11, textBody(11, {1, 2, 3, 255})},
        {33, textBody(33, {1, 2, 3, 4})},
        {37, editBody(kHasText | kFont | kColor | kLayout, "x")}};
    // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (const auto& [code, full] : bodies) {
        // Every proper prefix, from empty to one byte short, has to report an error. It may still
        // yield a character, which then has to survive drawing.
        for (size_t n = 0; n < full.size(); ++n) {
            Bytes cut(full.begin(), full.begin() + n);
            swf::ParseResult r = code == 48 || code == 75 ? swf::parseFontTag(code, cut, env)
                                                          : swf::parseTextTag(code, cut, env);
            EXPECT_FALSE(r.error.empty()) << code << " cut at " << n;
            if (r.character) render(*r.character, 20, 20);
        }
        // No error is demanded here, since a changed byte can still form a valid body, such as
        // another colour or advance.
        for (int i = 0; i < 300; ++i) {
            Bytes b = full;
            for (int f = 0; f < 3; ++f) b[rng() % b.size()] = static_cast<uint8_t>(rng());
            swf::ParseResult r = code == 48 || code == 75 ? swf::parseFontTag(code, b, env)
                                                          : swf::parseTextTag(code, b, env);
            if (r.character) render(*r.character, 20, 20);
        }
    }
}

}  // namespace
