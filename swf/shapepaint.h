#pragma once

#include <QPainterPath>

#include "swf/character.h"
#include "swf/shapestyle.h"

class QPainter;

namespace swf {

// Fills `path` (twips) with a fill style under the painter's current transform. A clipped
// bitmap repeats its edge pixels beyond the bitmap, as the player draws it.
void paintFill(QPainter& p, const QPainterPath& path, const FillStyle& fill,
               const ColorTransform& cx, const DrawOptions& opt);
// Strokes the seam edges of an opaque fill one device pixel wide in the fill's own paint, so
// a fill drawn after it over those edges leaves no gap; a fill that is not opaque would show
// the stroke, so it is left as it is.
void paintSeam(QPainter& p, const QPainterPath& seam, const FillStyle& fill,
               const ColorTransform& cx, const DrawOptions& opt);
// Strokes `path` (twips). A stroke thinner than one device pixel is drawn one pixel wide.
// `outline`, when given, is strokeOutline(path, line): a stroke that follows the drawing's
// scale is then filled from it instead of being worked out again.
void paintLine(QPainter& p, const QPainterPath& path, const LineStyle& line,
               const ColorTransform& cx, const DrawOptions& opt,
               const QPainterPath* outline = nullptr);
// The area a stroke of `line` along `path` covers when it follows the drawing's scale.
QPainterPath strokeOutline(const QPainterPath& path, const LineStyle& line);

}  // namespace swf
