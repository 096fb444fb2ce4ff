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

}  // namespace swf
