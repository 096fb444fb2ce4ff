#pragma once

#include <QFont>
#include <QPainterPath>
#include <span>
#include <vector>

#include "swf/character.h"

namespace swf {

// Static text (DefineText/2). Outline glyphs are merged into one path per run of one
// colour at parse time; text in a device font keeps its characters and positions.
class TextCharacter : public Character {
  public:
    struct GlyphRun {
        QPainterPath path;  // text twips
        Rgba color;
    };
    struct DeviceRun {
        QString chars;
        std::vector<QPointF> origins;  // baseline origin of each character, text twips
        QFont font;                    // pixel size in twips
        Rgba color;
    };

    TextCharacter(uint16_t id, Rect bounds, Matrix matrix, std::vector<GlyphRun> glyphs,
                  std::vector<DeviceRun> device);

    void draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
              const DrawOptions& opt) const override;
    QPainterPath outline(uint16_t ratio) const override;
    Rect bounds() const override { return bounds_; }

  private:
    Rect bounds_;
    Matrix matrix_;
    std::vector<GlyphRun> glyphs_;
    std::vector<DeviceRun> device_;
};

// DefineText (alpha false) and DefineText2 (alpha true) bodies.
ParseResult parseStaticText(bool alpha, std::span<const uint8_t> body, const ParseEnv& env);

}  // namespace swf
