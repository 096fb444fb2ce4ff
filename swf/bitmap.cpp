#include "swf/bitmap.h"

#include <QPainter>
#include <algorithm>

#include "swf/paint.h"

namespace swf {

Bitmap::Bitmap(uint16_t id, const QImage& image)
    : Character(id), image_(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

QImage Bitmap::imageFor(const ColorTransform& cx) const {
    if (isIdentity(cx)) return image_;
    std::lock_guard lock(cacheMutex_);
    auto hit =
        std::find_if(cache_.begin(), cache_.end(), [&cx](const auto& e) { return e.first == cx; });
    if (hit != cache_.end()) {
        std::rotate(cache_.begin(), hit, hit + 1);
        return cache_.front().second;
    }
    if (cache_.size() == kCachedImages) cache_.pop_back();
    cache_.insert(cache_.begin(), {cx, transformImage(image_, cx)});
    return cache_.front().second;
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

Extent Bitmap::extent(uint16_t) const {
    return {QRectF(0, 0, image_.width() * kTwipsPerPixel, image_.height() * kTwipsPerPixel), 0, 1};
}

Rect Bitmap::bounds() const {
    return {0, image_.width() * kTwipsPerPixel, 0, image_.height() * kTwipsPerPixel};
}

}  // namespace swf
