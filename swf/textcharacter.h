#pragma once

#include <QPainterPath>
#include <span>
#include <vector>

#include "swf/character.h"
#include "swf/pathpieces.h"

namespace swf {

// Static text (DefineText/2). Glyphs are merged into one path per run of one colour at
// parse time: the font's own outlines, or a system font's for a device font.
class TextCharacter : public Character {
  public:
    struct GlyphRun {
        QPainterPath path;  // text twips
        Rgba color;
    };
    TextCharacter(uint16_t id, Rect bounds, Matrix matrix, std::vector<GlyphRun> glyphs);

    void draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
              const DrawOptions& opt) const override;
    QPainterPath outline(uint16_t ratio) const override;
    Rect bounds() const override { return bounds_; }
    Extent extent(uint16_t) const override;

  private:
    Rect bounds_;
    Matrix matrix_;
    std::vector<GlyphRun> glyphs_;
    std::vector<PathPieces> pieces_;  // one for each run, for drawing in tiles
};

// DefineText (alpha false) and DefineText2 (alpha true) bodies.
ParseResult parseStaticText(bool alpha, std::span<const uint8_t> body, const ParseEnv& env);

}  // namespace swf
