#pragma once

#include <QColor>
#include <QImage>
#include <QTransform>

#include "swf/character.h"
#include "swf/types.h"

class QPainter;

namespace swf {

bool isIdentity(const ColorTransform& cx);
// One channel: c * mul / 256 + add, clamped to 0..255.
uint8_t transformChannel(int c, int mul, int add);
QColor transformColor(const Rgba& c, const ColorTransform& cx);
// `image` is premultiplied ARGB32; the result is too. Colour terms act on the straight
// (unpremultiplied) colour, as the movie's authoring tool defines them.
QImage transformImage(const QImage& image, const ColorTransform& cx);

// A movie matrix as a Qt transform (same units in, same units out).
QTransform toQTransform(const Matrix& m);

// Render hints for a quality. `smoothBitmaps` is what the fill asks for; only High honours it.
void applyQuality(QPainter& p, Quality q, bool smoothBitmaps);

}  // namespace swf
