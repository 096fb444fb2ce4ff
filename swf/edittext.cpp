/*
 * Turns the bytes of a text field record into an EditText whose text is already laid out, and
 * paints it. The parser reads the values in file order, builds formatted paragraphs from them and
 * has layOut fill the field's ink; drawing and measuring then work from that ink and the box
 * without going back to the text. A script's change takes the same last steps and yields a new
 * object. The constructor lays nothing out, so a Field must reach it with its ink built.
 */
#include "swf/edittext.h"

#include <QPainter>
#include <cmath>

#include "swf/bitreader.h"
#include "swf/dictionary.h"
#include "swf/font.h"
#include "swf/paint.h"
#include "swf/textencoding.h"

namespace swf {
namespace {

QRectF rectOf(const Rect& r) {
    return QRectF(r.xMin, r.yMin, r.width(), r.height());
}

}  // namespace

std::vector<TextParagraph> EditText::shownParagraphs(const Field& f) {
    // Works on a copy, so the field keeps its real text behind the stars and joined lines.
    std::vector<TextParagraph> out = f.paragraphs;
    if (!f.multiline && out.size() > 1) {
        // One line: the paragraphs run on, a blank between them.
        TextParagraph one = out.front();
        for (size_t i = 1; i < out.size(); ++i) {
            // The blank joins the run before it and takes that run's format: "ab" and "cd" become
            // "ab " and "cd". A side without runs gets no blank.
            if (!one.runs.empty() && !out[i].runs.empty()) one.runs.back().text += ' ';
            one.runs.insert(one.runs.end(), out[i].runs.begin(), out[i].runs.end());
        }
        // The joined line keeps the first paragraph's alignment, indent and leading; those of the
        // later ones are dropped.
        out = {one};
    }
    for (TextParagraph& p : out) {
        for (TextRun& r : p.runs) {
            if (!f.multiline) r.text.replace('\n', ' ');
            if (f.password) r.text.fill('*');
        }
    }
    return out;
}

EditText::EditText(uint16_t id, Field field) : Character(id), field_(std::move(field)) {}

namespace {

// Reads the paragraphs, the box, the margins and `outlines`, so these must be set first. A null
// `outlines` selects the system fonts.
void layOut(EditText::Field& f) {
    f.ink = f.outlines ? layoutWithOutlines(f, *f.outlines) : layoutWithSystemFont(f);
}

// Size and colour come from the field, so `height` and `color` must have their final values before
// this is called.
TextFormat formatOf(const EditText::Field& f, const QString& family, bool bold, bool italic) {
    TextFormat format;
    format.face = family;
    format.size = f.height;
    format.color = f.color;
    format.bold = bold;
    format.italic = italic;
    return format;
}

TextParagraph paragraphOf(const EditText::Field& f) {
    TextParagraph paragraph;
    paragraph.align = f.align;
    paragraph.indent = f.indent;
    paragraph.leading = f.leading;
    return paragraph;
}

}  // namespace

// The field comes by value and the result is a new object, so whoever still holds the old one goes
// on drawing the old text. `outlines` travels along in the field, which keeps the choice of font.
std::shared_ptr<const EditText> EditText::relaidOut(uint16_t id, Field f) {
    // CR LF goes first: "a\r\nb\rc" becomes "a\nb\nc". The other way round, each CR LF would turn
    // into two line breaks.
    f.text.replace("\r\n", "\n").replace('\r', '\n');
    const QFont& font = f.font;
    f.paragraphs = plainParagraphs(f.text, formatOf(f, font.family(), font.bold(), font.italic()),
                                   paragraphOf(f));
    layOut(f);
    return std::make_shared<EditText>(id, std::move(f));
}

QRectF EditText::inkBounds(const Field& f) {
    QRectF r;
    for (const Ink& ink : f.ink) r |= ink.path.boundingRect();
    return r;
}

Extent EditText::extent(uint16_t) const {
    Extent e{rectOf(field_.bounds), 0, 1};
    // A field that grows to its text is not clipped to its box.
    if (field_.autoSize)
        for (const Ink& ink : field_.ink) e.box = e.box.united(ink.path.controlPointRect());
    return e;
}

// Colours are transformed here, at each draw, so a change of colour transform needs no new layout.
void EditText::draw(QPainter& p, const ColorTransform& cx, uint16_t, const DrawOptions& opt) const {
    p.save();
    applyQuality(p, opt.quality, false);
    QRectF box = rectOf(field_.bounds);
    if (field_.border) {
        // The border flag brings a white background along with the black frame.
        p.fillRect(box, transformColor({255, 255, 255, 255}, cx));
        QPen pen(transformColor({0, 0, 0, 255}, cx), 0);  // one device pixel
        p.setPen(pen);
        // Half a device pixel in, so the whole line lies inside the field.
        const QTransform& t = p.worldTransform();
        // The root of the determinant is the mean scale: at 0.05 device pixels a twip the
        // determinant is 0.0025 and `half` is 10 twips. The lower limit avoids a division by zero
        // under a flattened transform.
        double half = 0.5 / std::max(1e-6, std::sqrt(std::abs(t.determinant())));
        p.drawRect(box.adjusted(half, half, -half, -half));
    }
    // Intersecting keeps a clip the caller has already set; restore() brings that one back.
    if (!field_.autoSize) p.setClipRect(box, Qt::IntersectClip);
    for (const Ink& ink : field_.ink) ink.pieces.fill(p, ink.path, transformColor(ink.color, cx));
    p.restore();
}

// The field's box stands for its shape, not the glyphs, even when the field grows to its text.
QPainterPath EditText::outline(uint16_t) const {
    QPainterPath path;
    path.addRect(rectOf(field_.bounds));
    return path;
}

// Which values are present depends on the flags, and each one present must be read even if unused,
// or those after it would be read from the wrong place.
ParseResult parseEditText(std::span<const uint8_t> body, const ParseEnv& env) {
    BitReader r(body);
    uint16_t id = r.u16();
    EditText::Field f;
    f.bounds = r.rect();
    const unsigned first = r.u8(), second = r.u8();  // flag bytes, highest bit first
    const bool hasText = first & 0x80, hasColor = first & 0x04, hasMaxLength = first & 0x02,
               hasFont = first & 0x01;
    const bool hasFontClass = second & 0x80, hasLayout = second & 0x20, html = second & 0x02;
    f.wordWrap = first & 0x40;
    f.multiline = first & 0x20;
    f.password = first & 0x10;
    f.border = second & 0x08;
    f.autoSize = second & 0x40;
    QString family;
    bool bold = false, italic = false;
    std::shared_ptr<const Font> font;
    if (hasFont) {
        // An id that belongs to another kind of character gives null, as does an unknown one; the
        // family then stays empty unless a font class names it.
        font = env.dict ? std::dynamic_pointer_cast<const Font>(env.dict->get(r.u16())) : nullptr;
        if (font) {
            family = font->data().name;
            bold = font->data().bold;
            italic = font->data().italic;
        }
    }
    if (hasFontClass) family = decodeMovieText(r.cstring(), env.swfVersion);
    int height = hasFont || hasFontClass ? r.u16() : 12 * kTwipsPerPixel;
    if (hasColor) f.color = r.rgba();
    // The length limit is read just to step over it.
    if (hasMaxLength) r.u16();
    if (hasLayout) {
        uint8_t align = r.u8();
        f.align = align == 1   ? TextAlign::Right
                  : align == 2 ? TextAlign::Center
                  : align == 3 ? TextAlign::Justify
                               : TextAlign::Left;
        f.leftMargin = r.u16();
        f.rightMargin = r.u16();
        f.indent = r.u16();
        f.leading = r.s16();
    }
    f.variable = decodeMovieText(r.cstring(), env.swfVersion);
    QString text = hasText ? decodeMovieText(r.cstring(), env.swfVersion) : QString();
    // One check after the last read, before any work goes into formats and layout.
    if (!r.ok()) return {nullptr, "edit text " + std::to_string(id) + ": cut short"};
    // The player breaks lines at CR; files carry CR, LF or both.
    text.replace("\r\n", "\n").replace('\r', '\n');
    f.font = deviceFont(family, bold, italic, height);
    // At least 1, because the default tab distance in the outline layout is a multiple of the
    // run's size and is used as a divisor. Set before formatOf copies it.
    f.height = std::max(1, height);
    f.paragraphs = html ? parseHtmlText(text, formatOf(f, family, bold, italic), paragraphOf(f))
                        : plainParagraphs(text, formatOf(f, family, bold, italic), paragraphOf(f));
    f.text = paragraphsText(f.paragraphs);
    // The flag alone is not enough: without a font that has outlines the field falls back to a
    // system font of the same family name.
    const bool useOutlines = second & 0x01;
    // Laid out once: the text never changes unless a script changes it, and outlines draw at
    // any size without the glyph images a system font would render for every size it is
    // shown at.
    if (useOutlines && font && font->hasOutlines()) f.outlines = font;
    layOut(f);
    return {std::make_shared<EditText>(id, std::move(f)), {}};
}

}  // namespace swf
