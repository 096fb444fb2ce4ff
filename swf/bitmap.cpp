#include "swf/bitmap.h"

#include <QPainter>

#include "swf/paint.h"

namespace swf {

Bitmap::Bitmap(uint16_t id, QImage image)
    : Character(id), image_(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

QImage Bitmap::imageFor(const ColorTransform& cx) const {
    if (isIdentity(cx)) return image_;
    std::lock_guard lock(cacheMutex_);
    if (cachedImage_.isNull() || !(cachedCx_ == cx)) {
        cachedImage_ = transformImage(image_, cx);
        cachedCx_ = cx;
    }
    return cachedImage_;
}

void Bitmap::draw(QPainter& p, const ColorTransform& cx, uint16_t, const DrawOptions& opt) const {
    p.save();
    applyQuality(p, opt.quality, true);
    p.scale(kTwipsPerPixel, kTwipsPerPixel);
    p.drawImage(QPointF(0, 0), imageFor(cx));
    p.restore();
}

QPainterPath Bitmap::outline(uint16_t) const {
    QPainterPath path;
    path.addRect(0, 0, image_.width() * kTwipsPerPixel, image_.height() * kTwipsPerPixel);
    return path;
}

Rect Bitmap::bounds() const {
    return {0, image_.width() * kTwipsPerPixel, 0, image_.height() * kTwipsPerPixel};
}

}  // namespace swf
