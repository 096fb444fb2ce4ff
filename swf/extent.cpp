#include "swf/extent.h"

#include <algorithm>

namespace swf {

Extent Character::extent(uint16_t) const {
    const Rect b = bounds();
    return {QRectF(b.xMin, b.yMin, b.width(), b.height()), 0, 1};
}

// Boxes are grown by a twip, so a dot or a straight line still has an area to unite.
void addFill(Extent& e, const QRectF& box) {
    const QRectF grown = box.normalized().adjusted(-1, -1, 1, 1);
    e.box = e.box.isNull() ? grown : e.box.united(grown);
}

void addFill(Extent& e, const QPainterPath& path) {
    if (path.elementCount() > 0) addFill(e, path.controlPointRect());
}

// A stroke reaches a full width past its path: half the width, square caps and round joins
// stay inside that, and miter joins reach as far as their limit allows.
void addStroke(Extent& e, const QRectF& box, const LineStyle& line) {
    addFill(e, box);
    const double factor = line.join == LineJoin::Miter ? std::max(1.0, line.miterLimit) : 1.0;
    const double reach = line.width * factor;
    if (line.noHScale && line.noVScale)
        e.pixels = std::max(e.pixels, reach / kTwipsPerPixel + 1);
    else
        e.twips = std::max(e.twips, reach);
    // A stroke thinner than a device pixel is drawn one pixel wide.
    e.pixels = std::max(e.pixels, 1.0 + factor);
}

}  // namespace swf
