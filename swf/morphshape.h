#pragma once

#include <QPainterPath>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "swf/character.h"
#include "swf/shapegeometry.h"
#include "swf/shapestyle.h"

namespace swf {

// A morph shape (DefineMorphShape 1-2): edges, fills, gradients and lines move from their
// start to their end form as the ratio goes from 0 to 65535.
class MorphShape : public Character {
  public:
    struct Styles {
        std::vector<FillStyle> fills;
        std::vector<LineStyle> lines;
    };

    MorphShape(uint16_t id, Rect startBounds, Rect endBounds, ShapeGeometry geometry, Styles start,
               Styles end);

    void draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
              const DrawOptions& opt) const override;
    QPainterPath outline(uint16_t ratio) const override;
    // The box holding both the start and the end shape.
    Rect bounds() const override;

  private:
    struct Frame {
        Styles styles;
        std::vector<std::pair<QPainterPath, uint32_t>> fills, lines;
        QPainterPath outline;
    };
    std::shared_ptr<const Frame> frame(uint16_t ratio) const;
    std::shared_ptr<const Frame> build(uint16_t ratio) const;

    Rect startBounds_, endBounds_;
    ShapeGeometry geometry_;
    Styles start_, end_;
    // The frame of the last ratio drawn: a morph is usually drawn at the same ratio for a
    // while (a paused or repainted frame) and at every ratio only once while it plays.
    mutable std::mutex cacheMutex_;
    mutable uint16_t cachedRatio_ = 0;
    mutable std::shared_ptr<const Frame> cached_;
};

// DefineMorphShape (version 1) and DefineMorphShape2 (version 2) bodies.
ParseResult parseMorphShape(int version, std::span<const uint8_t> body, const ParseEnv& env);

}  // namespace swf
