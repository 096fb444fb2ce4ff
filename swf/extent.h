#pragma once

#include <QPainterPath>

#include "swf/character.h"
#include "swf/shapestyle.h"

namespace swf {

// Grows an extent by what filling or stroking a path can touch.
void addFill(Extent& e, const QPainterPath& path);
void addFill(Extent& e, const QRectF& box);
void addStroke(Extent& e, const QRectF& box, const LineStyle& line);

}  // namespace swf
