#include "swf/textcharacter.h"

#include <QPainter>

#include "swf/bitreader.h"
#include "swf/dictionary.h"
#include "swf/font.h"
#include "swf/paint.h"
#include "swf/shapegeometry.h"

namespace swf {

TextCharacter::TextCharacter(uint16_t id, Rect bounds, Matrix matrix, std::vector<GlyphRun> glyphs,
                             std::vector<DeviceRun> device)
    : Character(id),
      bounds_(bounds),
      matrix_(matrix),
      glyphs_(std::move(glyphs)),
      device_(std::move(device)) {
    for (const GlyphRun& run : glyphs_) settlePath(run.path);
}

void TextCharacter::draw(QPainter& p, const ColorTransform& cx, uint16_t,
                         const DrawOptions& opt) const {
    p.save();
    applyQuality(p, opt.quality, false);
    p.setTransform(toQTransform(matrix_), true);
    for (const GlyphRun& run : glyphs_) p.fillPath(run.path, transformColor(run.color, cx));
    for (const DeviceRun& run : device_) {
        p.setFont(run.font);
        p.setPen(transformColor(run.color, cx));
        for (qsizetype i = 0; i < run.chars.size(); ++i)
            p.drawText(run.origins[i], QString(run.chars[i]));
    }
    p.restore();
}

QPainterPath TextCharacter::outline(uint16_t) const {
    QPainterPath all;
    for (const GlyphRun& run : glyphs_) all.addPath(run.path);
    if (!device_.empty() || all.isEmpty()) {
        QPainterPath box;
        box.addRect(QRectF(bounds_.xMin, bounds_.yMin, bounds_.width(), bounds_.height()));
        return box;  // device text has no outline of its own: its box stands in
    }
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
            TextCharacter::DeviceRun& run = deviceFor(c);
            run.chars.append(ch);
            run.origins.emplace_back(c.x, c.y);
        }
    }
    std::vector<TextCharacter::GlyphRun> glyphs;
    std::vector<TextCharacter::DeviceRun> device;

  private:
    TextCharacter::GlyphRun& runFor(const Rgba& color) {
        if (glyphs.empty() || !(glyphs.back().color == color)) {
            glyphs.push_back({QPainterPath(), color});
            glyphs.back().path.setFillRule(Qt::WindingFill);
        }
        return glyphs.back();
    }
    TextCharacter::DeviceRun& deviceFor(const Cursor& c) {
        const FontData& f = c.font->data();
        if (device.empty() || !(device.back().color == c.color) ||
            device.back().font.pixelSize() != std::max(1, int(c.height)) ||
            device.back().font.families() != deviceFamilies(f.name)) {
            QFont font;
            font.setFamilies(deviceFamilies(f.name));
            font.setPixelSize(std::max(1, int(c.height)));
            font.setBold(f.bold);
            font.setItalic(f.italic);
            font.setHintingPreference(QFont::PreferNoHinting);  // drawn scaled, in twips
            device.push_back({QString(), {}, font, c.color});
        }
        return device.back();
    }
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
    auto text = std::make_shared<TextCharacter>(id, bounds, matrix, std::move(b.glyphs),
                                                std::move(b.device));
    return {text, error};
}

}  // namespace swf
