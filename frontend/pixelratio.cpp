#include "frontend/pixelratio.h"

#include <QPainter>
#include <cmath>

namespace frontend {

void setPictureScaling(QPainter& p, qreal ratio) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
}

QSize toDevice(QSize logical, qreal ratio) {
    return {static_cast<int>(std::lround(logical.width() * ratio)),
            static_cast<int>(std::lround(logical.height() * ratio))};
}

QRect fromDevice(const QRect& device, qreal ratio) {
    if (device.isEmpty() || ratio <= 0) return device;
    const QRectF r(device.x() / ratio, device.y() / ratio, device.width() / ratio,
                   device.height() / ratio);
    return r.toAlignedRect();
}

}  // namespace frontend
