#include "swf/layercache.h"

namespace swf {

std::shared_ptr<const LayerCache::Layer> LayerCache::get(const DrawGroup* group, QSize size,
                                                         Quality quality,
                                                         const std::function<Layer()>& make) {
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(mutex_);
        auto key = std::make_tuple(group, size.width(), size.height(), static_cast<int>(quality));
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            if (pixels_ >= kMaxPixels) return nullptr;
            it = entries_.emplace(key, std::make_shared<Entry>()).first;
        }
        entry = it->second;
    }
    std::call_once(entry->once, [&] {
        auto layer = std::make_shared<Layer>(make());
        std::lock_guard lock(mutex_);
        pixels_ += int64_t{layer->image.width()} * layer->image.height();
        entry->layer = std::move(layer);
    });
    return entry->layer;
}

}  // namespace swf
