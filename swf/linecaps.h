#pragma once

#include <QPainterPath>

#include "swf/shapestyle.h"

namespace swf {

// The caps of the open runs of `path` when a line's start and end caps differ: what lies
// beyond each end, for a stroke of `width` drawn with flat caps (so the two never overlap).
// A run ending where it began is closed, and has no caps, unless `noClose`.
QPainterPath capShapes(const QPainterPath& path, LineCap start, LineCap end, double width,
                       bool noClose);

// `path` with each run that ends where it began ended a hair short of it: Qt's stroker joins
// the ends of such a run as if it were closed, and a NoClose line must show its caps there.
QPainterPath openLoops(const QPainterPath& path);

}  // namespace swf
