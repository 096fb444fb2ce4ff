#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>

#include "swf/effects.h"

namespace swf {

// Composites `layer` (premultiplied ARGB32) with its top left at device pixel `at` over the
// painter's device by `mode`, under the painter's clip. Alpha and erase act on the device
// itself: they keep (alpha) or remove (erase) what lies below by the layer's alpha.
void blendLayer(QPainter& p, const QImage& layer, QPoint at, BlendMode mode);

// What lies at `at` in `device` becomes `layer` where `mask` covers it and stays where it
// does not, the edge between by the mask's coverage: the pixels of drawing `layer` through
// the mask (destination-in), clearing the device through it (destination-out) and adding the
// two (plus), in one pass instead of three. All premultiplied ARGB32; `layer` and `mask` are
// the same size and lie within `device`.
void blendThroughMask(QImage& device, QPoint at, const QImage& layer, const QImage& mask);

}  // namespace swf
