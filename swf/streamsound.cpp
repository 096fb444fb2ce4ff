#include "swf/streamsound.h"

#include <algorithm>
#include <cstring>

namespace swf {

void StreamSound::appendBlock(int frame, int64_t start, std::span<const int16_t> stereo) {
    std::lock_guard lock(mutex_);
    // Starts never go back, so that the frame of a position is found by bisection.
    const int64_t floor = starts_.empty() ? 0 : starts_.rbegin()->second;
    if (starts_.empty() || starts_.rbegin()->first < frame)
        starts_[frame] = std::max<int64_t>(floor, start);
    samples_.insert(samples_.end(), stereo.begin(), stereo.end());
}

void StreamSound::appendTail(std::span<const int16_t> stereo) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), stereo.begin(), stereo.end());
}

int StreamSound::read(int64_t pos, int frames, int16_t* out) const {
    std::lock_guard lock(mutex_);
    const int64_t have = static_cast<int64_t>(samples_.size() / 2);
    if (pos < 0 || pos >= have || frames <= 0) return 0;
    const int n = static_cast<int>(std::min<int64_t>(frames, have - pos));
    std::memcpy(out, samples_.data() + pos * 2, static_cast<size_t>(n) * 2 * sizeof(int16_t));
    return n;
}

int64_t StreamSound::length() const {
    std::lock_guard lock(mutex_);
    return static_cast<int64_t>(samples_.size() / 2);
}

int StreamSound::blocks() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(starts_.size());
}

bool StreamSound::hasBlock(int frame) const {
    std::lock_guard lock(mutex_);
    return starts_.count(frame) != 0;
}

int64_t StreamSound::frameStart(int frame) const {
    std::lock_guard lock(mutex_);
    auto it = starts_.lower_bound(frame);
    return it == starts_.end() ? -1 : it->second;
}

int StreamSound::frameAt(int64_t pos) const {
    std::lock_guard lock(mutex_);
    int best = -1;
    // Starts grow with the frame number, so the search can stop at the first one past pos.
    auto it = std::upper_bound(
        starts_.begin(), starts_.end(), pos,
        [](int64_t p, const std::pair<const int, int64_t>& e) { return p < e.second; });
    if (it != starts_.begin()) best = std::prev(it)->first;
    return best;
}

}  // namespace swf
