#pragma once

#include <QRect>
#include <QSize>

class QPainter;
class QWidget;

namespace frontend {

// The screen's device pixels to a pixel of the program's geometry (2 at QT_SCALE_FACTOR=2).
// Widgets work in pixels of the geometry and Qt scales them; what the program paints itself
// follows the rules here.

// Pictures are drawn at the ratio by nearest neighbour when it is whole, so a skin's pixels
// stay sharp squares, and smoothed between whole factors, where nearest neighbour would make
// rows and columns of uneven width.
void setPictureScaling(QPainter& p, qreal ratio);
// A size in pixels of the geometry in device pixels (each side rounded to the nearest).
QSize toDevice(QSize logical, qreal ratio);
// The rectangle of the geometry's pixels that covers a rectangle of device pixels.
QRect fromDevice(const QRect& device, qreal ratio);

}  // namespace frontend
