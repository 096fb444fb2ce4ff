#include "swf/movie.h"

#include <algorithm>

namespace swf {

Movie::Movie() : root_(std::make_shared<TimelineDef>()) {}

std::optional<Rgba> Movie::background() const {
    std::lock_guard lock(mutex_);
    return background_;
}

void Movie::setBackground(Rgba c) {
    std::lock_guard lock(mutex_);
    if (!background_) background_ = c;
}

void Movie::setProgress(uint64_t consumed, uint64_t total) {
    total_ = total;
    consumed_ = consumed;
}

int Movie::percentLoaded() const {
    if (state_ != State::Loading) return root_->framesLoaded() > 0 ? 100 : 0;
    uint64_t total = total_, consumed = consumed_;
    if (total == 0) return 0;
    // 100 means "all there"; while the loader still runs the share stops short of it.
    return static_cast<int>(std::min<uint64_t>(consumed * 100 / total, 99));
}

void Movie::countTag(int code) {
    std::lock_guard lock(mutex_);
    ++tagCounts_[code];
}

std::map<int, int> Movie::tagCounts() const {
    std::lock_guard lock(mutex_);
    return tagCounts_;
}

void Movie::addForeignId(uint16_t id) {
    std::lock_guard lock(mutex_);
    foreignIds_.insert(id);
}

bool Movie::isForeignId(uint16_t id) const {
    std::lock_guard lock(mutex_);
    return foreignIds_.count(id) != 0;
}

}  // namespace swf
