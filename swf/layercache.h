#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "swf/character.h"

namespace swf {

struct DrawGroup;

// The finished layers of one snapshot's groups: made once for the whole frame by the first
// tile that needs one and composited by every tile it meets, so a filter is not worked out
// again for each tile, and its pixels do not depend on how the frame is cut. Tiles drawn on
// several threads share it.
class LayerCache {
  public:
    struct Layer {
        QImage image;  // premultiplied ARGB32, filtered and colour transformed
        QPoint at;     // its top left in device pixels
    };
    // The layer of `group` on a frame of `size`, made by `make` if it is not there yet;
    // null when the cache holds as many pixels as it may (the caller makes its own).
    std::shared_ptr<const Layer> get(const DrawGroup* group, QSize size, Quality quality,
                                     const std::function<Layer()>& make);

  private:
    struct Entry {
        std::once_flag once;
        std::shared_ptr<const Layer> layer;
    };
    // Layers of one frame kept at once: 64 MB of pixels.
    static constexpr int64_t kMaxPixels = 16 << 20;

    std::mutex mutex_;
    std::map<std::tuple<const DrawGroup*, int, int, int>, std::shared_ptr<Entry>> entries_;
    int64_t pixels_ = 0;
};

}  // namespace swf
