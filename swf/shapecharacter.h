#pragma once

#include <QPainterPath>
#include <mutex>
#include <vector>

#include "swf/character.h"
#include "swf/shapestyle.h"

namespace swf {

// A still shape (DefineShape 1-4). Its paths are built once, at construction.
class ShapeCharacter : public Character {
  public:
    struct Part {
        QPainterPath path;  // twips
        uint32_t style;     // index into the layer's fills or lines
        // Fills: the edges shared with a fill drawn later, stroked under it so that no
        // background shows through where two antialiased edges meet.
        QPainterPath seam;
        QPainterPath stroke = {};  // a line's outline where it follows the scale
    };
    struct Layer {
        std::vector<FillStyle> fills;
        std::vector<LineStyle> lines;
        std::vector<Part> fillParts;
        std::vector<Part> lineParts;
    };

    ShapeCharacter(uint16_t id, Rect bounds, std::vector<Layer> layers);

    void draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
              const DrawOptions& opt) const override;
    QPainterPath outline(uint16_t ratio) const override;
    Rect bounds() const override { return bounds_; }
    Extent extent(uint16_t) const override { return extent_; }
    size_t pathElements() const override { return elements_; }

    const std::vector<Layer>& layers() const { return layers_; }

  private:
    Rect bounds_;
    size_t elements_ = 0;
    std::vector<Layer> layers_;
    Extent extent_;
    mutable std::once_flag outlineOnce_;
    mutable QPainterPath outline_;
};

// The union of filled paths, for clipping.
QPainterPath unitePaths(const std::vector<QPainterPath>& paths);

}  // namespace swf
