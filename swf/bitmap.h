#pragma once

#include <QImage>
#include <mutex>
#include <vector>

#include "swf/character.h"

namespace swf {

// A decoded bitmap character: premultiplied ARGB32 pixels, one bitmap pixel per 20 twips
// when placed by itself.
class Bitmap : public Character {
  public:
    Bitmap(uint16_t id, const QImage& image);

    const QImage& image() const { return image_; }
    // The image under a colour transform. The last few transformed images are kept, since
    // a movie tends to draw a bitmap under the same transforms frame after frame.
    QImage imageFor(const ColorTransform& cx) const;

    void draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
              const DrawOptions& opt) const override;
    QPainterPath outline(uint16_t ratio) const override;
    Rect bounds() const override;
    Extent extent(uint16_t) const override;

  private:
    QImage image_;
    static constexpr size_t kCachedImages = 3;  // newest first
    mutable std::mutex cacheMutex_;
    mutable std::vector<std::pair<ColorTransform, QImage>> cache_;
};

}  // namespace swf
