#include <QFile>
#include <QFontDatabase>

#include "swf/dictionary.h"
#include "swf/edittext.h"
#include "swf/font.h"
#include "swf/fontmatch.h"
#include "swf/htmltext.h"
#include "swf/text.h"
#include "tests/swf/paint_fixture.h"
#include "tests/swfwriter/fonts.h"

using namespace painttest;
using swftest::Bytes;

namespace {

constexpr int P = swf::kTwipsPerPixel;

TEST(HtmlText, TheSubsetOfTheAuthoringTool) {
    swf::TextFormat base;
    base.face = "Base";
    base.size = 12 * P;
    swf::TextParagraph para;
    auto ps = swf::parseHtmlText(
        "<P ALIGN=\"CENTER\"><FONT FACE=\"Arial\" SIZE=\"20\" COLOR=\"#FF0000\">Big "
        "<b>bold</b></FONT> <i>it</i> <u>u</u><br>next</P>"
        "<li>item</li>"
        "<textformat indent='5' leading='3' tabstops='10,40'><p>tab\there</p></textformat>"
        "<font size='+2'>&lt;x&gt;&#65;&amp;</font><p>after</p>",
        base, para);
    ASSERT_EQ(ps.size(), 5u);
    EXPECT_EQ(ps[0].align, swf::TextAlign::Center);
    ASSERT_EQ(ps[0].runs.size(), 7u);
    EXPECT_EQ(ps[0].runs[0].text, "Big ");
    EXPECT_EQ(ps[0].runs[0].format.face, "Arial");
    EXPECT_EQ(ps[0].runs[0].format.size, 20 * P);
    EXPECT_EQ(ps[0].runs[0].format.color, (swf::Rgba{255, 0, 0, 255}));
    EXPECT_TRUE(ps[0].runs[1].format.bold);
    EXPECT_EQ(ps[0].runs[1].format.color, (swf::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(ps[0].runs[2].format, base);
    EXPECT_TRUE(ps[0].runs[3].format.italic);
    EXPECT_TRUE(ps[0].runs[5].format.underline);
    EXPECT_EQ(ps[0].runs[5].text, "u");
    EXPECT_EQ(ps[0].runs[6].text, "\nnext");
    EXPECT_TRUE(ps[1].bullet);
    EXPECT_FALSE(ps[2].bullet);
    EXPECT_EQ(ps[2].indent, 5 * P);
    EXPECT_EQ(ps[2].leading, 3 * P);
    EXPECT_EQ(ps[2].tabStops, (std::vector<int>{10 * P, 40 * P}));
    EXPECT_EQ(ps[3].runs[0].text, "<x>A&");
    EXPECT_EQ(ps[3].runs[0].format.size, 14 * P);
    EXPECT_EQ(ps[3].indent, 0);  // the text format ended
    EXPECT_EQ(swf::paragraphsText(ps), "Big bold it u\nnext\nitem\ntab\there\n<x>A&\nafter");
    // Broken markup keeps its text.
    auto broken =
        swf::parseHtmlText("<b>open <font size=>x</i></b></b> <unknown a=1>y<", base, para);
    EXPECT_EQ(swf::paragraphsText(broken), "open x y");
}

// Font 1: 'A' and 'V' boxes a quarter em wide with half-em advances; the pair A V is kerned
// by `kern` units.
std::shared_ptr<swf::Character> field(const std::string& text, bool html, int16_t kern,
                                      swf::Dictionary& dict) {
    swf::ParseEnv env{8, {}, &dict};
    std::vector<swftest::FontGlyph> glyphs = {{'A', swftest::glyphBox(256, 1024), 512},
                                              {'V', swftest::glyphBox(256, 1024), 512}};
    dict.add(swf::parseFontTag(
                 48, swftest::fontWithLayout(1, "Kern", glyphs, 1024, 0, {{'A', 'V', kern}}), env)
                 .character);
    swftest::EditTextSpec e;
    e.id = 2;
    e.bounds = swftest::pxRect(0, 0, 200, 40);
    e.text = text;
    e.fontId = 1;
    e.height = 20 * P;  // an em of 20 px: boxes 5 px wide, advances 10 px
    e.html = html;
    e.useOutlines = true;
    swf::ParseResult r = swf::parseTextTag(37, swftest::editTextBody(e), env);
    EXPECT_TRUE(r.character) << r.error;
    return r.character;
}

// The field's text starts 2 px in: A covers 2..7, V 12..17, pulled to 7..12 by a kerning
// of a quarter em.
TEST(EditTextLayout, KerningOfTheFontLayout) {
    for (int16_t kern : {0, -256}) {
        swf::Dictionary dict;
        QImage img = render(*field("AVA", false, kern, dict), 100, 40);
        const int v = kern ? 7 : 12;
        EXPECT_COLOR(img, v + 2, 10, kBlack) << "kern " << kern;
        EXPECT_COLOR(img, v + 7, 10, kWhite) << "kern " << kern;
        EXPECT_COLOR(img, v + 10 + 2, 10, kBlack) << "kern " << kern;  // V A is not kerned
    }
}

// Runs take their colour and underline; size changes the glyphs.
TEST(EditTextLayout, HtmlRunsColourUnderlineAndSize) {
    swf::Dictionary dict;
    QImage img = render(*field("<font color='#ff0000'>A</font><u><font color='#0000ff'>A</font></u>"
                               "<font size='10'>A</font>",
                               true, 0, dict),
                        100, 40);
    EXPECT_COLOR(img, 4, 10, kRed);
    EXPECT_COLOR(img, 14, 10, kBlue);
    EXPECT_COLOR(img, 14, 24, kBlue);   // the underline below the baseline at 22
    EXPECT_COLOR(img, 4, 24, kWhite);   // not under the first
    EXPECT_COLOR(img, 23, 18, kBlack);  // the small A: 10 px high, 2.5 px wide
    EXPECT_COLOR(img, 23, 8, kWhite);
}

// Paragraph alignment and indent of the HTML move the line.
TEST(EditTextLayout, HtmlParagraphAlignAndIndent) {
    swf::Dictionary dict;
    QImage right = render(*field("<p align='right'>A</p>", true, 0, dict), 220, 40);
    // The field is 200 px wide with 2 px gutters: A's advance ends at 198, its box 188..193.
    EXPECT_COLOR(right, 190, 10, kBlack);
    EXPECT_COLOR(right, 4, 10, kWhite);
    swf::Dictionary dict2;
    QImage indented =
        render(*field("<textformat indent='20'><p>A</p></textformat>", true, 0, dict2), 220, 40);
    EXPECT_COLOR(indented, 24, 10, kBlack);
    EXPECT_COLOR(indented, 4, 10, kWhite);
}

// Device fonts resolve through fontconfig to installed families: a name the machine lacks
// gets the desktop's substitute, the generic names their kinds.
TEST(DeviceFonts, NamesMapToInstalledFamilies) {
    const QStringList installed = QFontDatabase::families();
    for (const char* name :
         {"Arial", "Times New Roman", "NoSuchFontAnywhere", "_sans", "_serif", "_typewriter", ""}) {
        QString family = swf::matchFontFamily(name, false, false);
        EXPECT_TRUE(installed.contains(family)) << name << " -> " << family.toStdString();
        EXPECT_EQ(swf::deviceFamilies(name).front(), family);
    }
    EXPECT_TRUE(QFontDatabase::isFixedPitch(swf::matchFontFamily("_typewriter", false, false)));
    EXPECT_FALSE(QFontDatabase::isFixedPitch(swf::matchFontFamily("_sans", false, false)));
    if (!installed.contains("Arial")) {
        EXPECT_NE(swf::matchFontFamily("Arial", false, false), "Arial");
    }
}

// DefineFont4 carries OpenType (CFF) data: a field asking for outlines draws its glyphs.
TEST(DefineFont4, TextFieldsDrawItsCffGlyphs) {
    QFile otf("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
    ASSERT_TRUE(otf.open(QIODevice::ReadOnly)) << "fonts-urw-base35 is needed";
    const QByteArray data = otf.readAll();
    for (bool good : {true, false}) {
        swftest::BitWriter w;
        w.u16(1);
        w.u8(0x04);  // has font data
        w.string("Nimbus");
        QByteArray bytes = good ? data : data.left(64);
        w.bytes({reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
        swf::Dictionary dict;
        swf::ParseEnv env{10, {}, &dict};
        swf::ParseResult font = swf::parseFontTag(91, w.take(), env);
        ASSERT_TRUE(font.character);
        EXPECT_EQ(font.error.empty(), good) << font.error;
        auto f = std::dynamic_pointer_cast<const swf::Font>(font.character);
        EXPECT_EQ(f->hasOutlines(), good);
        dict.add(font.character);
        swftest::EditTextSpec e;
        e.id = 2;
        e.bounds = swftest::pxRect(0, 0, 200, 60);
        e.text = "HH";
        e.fontId = 1;
        e.height = 40 * P;
        e.useOutlines = true;
        swf::ParseResult r = swf::parseTextTag(37, swftest::editTextBody(e), env);
        ASSERT_TRUE(r.character) << r.error;
        QImage img = render(*r.character, 200, 60);
        if (!good) continue;  // a system font stands in; its looks are its own
        // The first H's left stem starts where the glyph's outline says, 2 px in.
        QRawFont raw(data, 40);
        QRectF h = raw.pathForGlyph(raw.glyphIndexesForString("H").value(0)).boundingRect();
        const int stem = int(2 + h.left() + 1.5), mid = int(2 + h.center().x());
        const int y = int(2 + raw.ascent() - h.height() / 2);
        EXPECT_COLOR(img, stem, y, kBlack);
        EXPECT_COLOR(img, mid, int(2 + raw.ascent() - h.height() * 0.9), kWhite);
        const int second = int(
            2 +
            raw.advancesForGlyphIndexes({raw.glyphIndexesForString("H").value(0)}).value(0).x() +
            h.left() + 1.5);
        EXPECT_COLOR(img, second, y, kBlack);
    }
}

}  // namespace
