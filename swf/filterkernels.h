#pragma once

#include <QImage>

#include "swf/effects.h"

// The per-pixel work of each filter kind, on premultiplied ARGB32 layers (swf/filters.h).
namespace swf {

// Drop shadow, glow and gradient glow: the object's alpha moved by (dx, dy), blurred by a box
// of bx x by pixels, scaled by the strength and coloured; outer or inner, knocked out or not,
// with or without the object.
void shadowFilter(QImage& layer, const Filter& f, int dx, int dy, double bx, double by);
// Bevel and gradient bevel: highlight where the blurred alpha rises towards (dx, dy) and
// shadow where it falls; inner, outer or full (on top).
void bevelFilter(QImage& layer, const Filter& f, int dx, int dy, double bx, double by);
void convolutionFilter(QImage& layer, const Filter& f);
void colorMatrixFilter(QImage& layer, const Filter& f);

}  // namespace swf
