#include "swf/movie.h"

#include <algorithm>
#include <cctype>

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

void Movie::countActions(const ActionCounts& counts) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < counts.size(); ++i) actionCounts_[i] += counts[i];
}

ActionCounts Movie::actionCounts() const {
    std::lock_guard lock(mutex_);
    return actionCounts_;
}

static std::string folded(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Movie::addExport(const std::string& name, uint16_t id) {
    std::lock_guard lock(mutex_);
    exports_[folded(name)] = id;
}

int Movie::exportedId(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = exports_.find(folded(name));
    return it == exports_.end() ? -1 : it->second;
}

std::string Movie::exportName(uint16_t id) const {
    std::lock_guard lock(mutex_);
    for (auto& [name, i] : exports_)
        if (i == id) return name;
    return {};
}

}  // namespace swf
