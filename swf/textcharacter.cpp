#include "swf/textcharacter.h"

#include <QPainter>

#include "swf/bitreader.h"
#include "swf/dictionary.h"
#include "swf/font.h"
#include "swf/paint.h"
#include "swf/shapegeometry.h"

namespace swf {

TextCharacter::TextCharacter(uint16_t id, Rect bounds, Matrix matrix, std::vector<GlyphRun> glyphs)
    : Character(id), bounds_(bounds), matrix_(matrix), glyphs_(std::move(glyphs)) {
    for (const GlyphRun& run : glyphs_) {
        settlePath(run.path);
        pieces_.emplace_back(run.path);
    }
}

void TextCharacter::draw(QPainter& p, const ColorTransform& cx, uint16_t,
                         const DrawOptions& opt) const {
    p.save();
    applyQuality(p, opt.quality, false);
    p.setTransform(toQTransform(matrix_), true);
    for (size_t i = 0; i < glyphs_.size(); ++i)
        pieces_[i].fill(p, glyphs_[i].path, transformColor(glyphs_[i].color, cx));
    p.restore();
}

Extent TextCharacter::extent(uint16_t) const {
    Extent e;
    for (const GlyphRun& run : glyphs_)
        if (!run.path.isEmpty())
            e.box = e.box.united(toQTransform(matrix_).mapRect(run.path.controlPointRect()));
    e.pixels = 1;
    return e;
}

QPainterPath TextCharacter::outline(uint16_t) const {
    QPainterPath all;
    for (const GlyphRun& run : glyphs_) all.addPath(run.path);
    all.setFillRule(Qt::WindingFill);
    return toQTransform(matrix_).map(all);
}

namespace {

// The state that carries from one text record to the next.
struct Cursor {
    std::shared_ptr<const Font> font;
    Rgba color;
    double x = 0, y = 0;
    double height = 0;  // twips
};

class Builder {
  public:
    void add(const Cursor& c, uint32_t index) {
        if (!c.font) return;
        const FontData& f = c.font->data();
        if (c.font->hasOutlines()) {
            if (index < f.glyphs.size()) {
                double s = c.height / f.emSquare;
                QTransform t(s, 0, 0, s, c.x, c.y);
                runFor(c.color).path.addPath(t.map(f.glyphs[index]));
            }
        } else if (QChar ch = c.font->charOf(index); !ch.isNull()) {
            // A device font: the system font's outline of the character, made once here.
            const double k = std::max(1.0, c.height / kMaxLayoutSize);
            QPainterPath glyph;
            glyph.addText(QPointF(0, 0), deviceFontFor(*c.font, c.height), QString(ch));
            runFor(c.color).path.addPath(QTransform(k, 0, 0, k, c.x, c.y).map(glyph));
        }
    }
    std::vector<TextCharacter::GlyphRun> glyphs;

  private:
    TextCharacter::GlyphRun& runFor(const Rgba& color) {
        if (glyphs.empty() || !(glyphs.back().color == color)) {
            glyphs.push_back({QPainterPath(), color});
            glyphs.back().path.setFillRule(Qt::WindingFill);
        }
        return glyphs.back();
    }
    const QFont& deviceFontFor(const Font& font, double height) {
        const int px = std::max(1, int(height));
        if (&font != lastFont_ || px != lastSize_) {
            const FontData& f = font.data();
            font_ = deviceFont(f.name, f.bold, f.italic, px);  // twips: laid out in twips
            lastFont_ = &font;
            lastSize_ = px;
        }
        return font_;
    }
    const Font* lastFont_ = nullptr;
    int lastSize_ = 0;
    QFont font_;
};

}  // namespace

ParseResult parseStaticText(bool alpha, std::span<const uint8_t> body, const ParseEnv& env) {
    BitReader r(body);
    uint16_t id = r.u16();
    Rect bounds = r.rect();
    Matrix matrix = r.matrix();
    unsigned glyphBits = r.u8();
    unsigned advanceBits = r.u8();
    if (!r.ok()) return {nullptr, "text " + std::to_string(id) + ": header cut short"};
    Cursor c;
    Builder b;
    std::string error;
    while (true) {
        uint8_t flags = r.u8();
        if (!r.ok()) {
            error = "text " + std::to_string(id) + ": records cut short";
            break;
        }
        if (flags == 0) break;
        if (flags & 0x08) {
            uint16_t fontId = r.u16();
            c.font =
                env.dict ? std::dynamic_pointer_cast<const Font>(env.dict->get(fontId)) : nullptr;
            if (!c.font && error.empty())
                error = "text " + std::to_string(id) + ": no font " + std::to_string(fontId);
        }
        if (flags & 0x04) c.color = alpha ? r.rgba() : r.rgb();
        if (flags & 0x01) c.x = r.s16();
        if (flags & 0x02) c.y = r.s16();
        if (flags & 0x08) c.height = r.u16();
        unsigned count = r.u8();
        for (unsigned i = 0; i < count && r.ok(); ++i) {
            uint32_t index = r.ub(glyphBits);
            int32_t advance = r.sb(advanceBits);
            if (!r.ok()) break;
            b.add(c, index);
            c.x += advance;
        }
    }
    auto text = std::make_shared<TextCharacter>(id, bounds, matrix, std::move(b.glyphs));
    return {text, error};
}

}  // namespace swf
