#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "design.h"

namespace skingen {

// Draws a command's symbol, antialiased, in `box` (drawn on a 24 x 24 grid scaled to it).
void drawSymbol(QPainter& p, Symbol s, const QRectF& box, const QColor& color);

}  // namespace skingen
