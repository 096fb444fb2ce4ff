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
    Extent extent(uint16_t) const override { return extent_; }
    // Each edge as a fill and as a line, a curve three elements each.
    size_t pathElements() const override { return geometry_.edges.size() * 6; }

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
    Extent extent_;  // of every ratio: edges move on straight lines between their two ends
    // The frames of the last few ratios drawn, newest first: a morph is drawn at the same
    // ratio while a frame is repainted, and a few instances may sit at different ratios.
    static constexpr size_t kCachedFrames = 4;
    mutable std::mutex cacheMutex_;
    mutable std::vector<std::pair<uint16_t, std::shared_ptr<const Frame>>> cache_;
};

// DefineMorphShape (version 1) and DefineMorphShape2 (version 2) bodies.
ParseResult parseMorphShape(int version, std::span<const uint8_t> body, const ParseEnv& env);

}  // namespace swf
