#pragma once

#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

#include "swf/character.h"

namespace swf {

// What a font definition holds. Glyph outlines are in font units: `emSquare` units to the
// font's height (1024, or 20480 for DefineFont3).
struct FontData {
    QString name;
    bool bold = false;
    bool italic = false;
    bool wideCodes = false;
    int swfVersion = 0;
    double emSquare = 1024;
    std::vector<QPainterPath> glyphs;
    std::vector<uint16_t> codes;    // character code of each glyph, when known
    std::vector<int16_t> advances;  // font units, when the font has a layout
    int ascent = 0, descent = 0;    // font units, when the font has a layout
    // Kerning pairs of the layout: (first code << 16 | second code) to the adjustment of the
    // first one's advance, in font units.
    std::unordered_map<uint32_t, int16_t> kerning;

    int kern(uint16_t first, uint16_t second) const {
        auto it = kerning.find(uint32_t{first} << 16 | second);
        return it == kerning.end() ? 0 : it->second;
    }
};

// A font character. It draws nothing itself; text characters use its glyphs, or, for a
// device font (no outlines), its name and codes with a system font. A DefineFont4 keeps its
// OpenType data as a raw font (1024 units an em) whose glyphs text fields look up by
// character; it is only read while the movie is parsed, on the loader thread.
class Font : public Character {
  public:
    Font(uint16_t id, FontData data);
    Font(uint16_t id, FontData data, std::shared_ptr<const QRawFont> raw);

    const std::shared_ptr<const QRawFont>& raw() const { return raw_; }

    const FontData& data() const { return data_; }
    // True when the glyphs have outlines to draw; otherwise text uses a system font.
    bool hasOutlines() const { return hasOutlines_; }
    // The character of glyph `index`, or a null QChar when the font has no code for it.
    QChar charOf(size_t index) const;

    void draw(QPainter&, const ColorTransform&, uint16_t, const DrawOptions&) const override {}

  private:
    FontData data_;
    bool hasOutlines_ = false;
    std::shared_ptr<const QRawFont> raw_;
};

// The system font families for a movie's font name: fontconfig's match for it (generic
// names included, swf/fontmatch.h), then DejaVu Sans.
QStringList deviceFamilies(const QString& name, bool bold = false, bool italic = false);

// Text in a system font is laid out at most this many units high and its outlines scaled
// up from there: a font asked for at a huge size then costs no more than this one.
constexpr int kMaxLayoutSize = 1024;
// A system font for outlines: `name` resolved as above, outline fonts only (a bitmap font
// would be rendered to an image and traced), no hinting (the outlines are scaled).
QFont deviceFont(const QString& name, bool bold, bool italic, int pixelSize);

}  // namespace swf
