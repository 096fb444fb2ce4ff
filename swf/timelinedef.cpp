#include "swf/timelinedef.h"

#include <cctype>

namespace swf {

static std::string foldCase(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void TimelineDef::appendFrame(FrameDef frame) {
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(frame));
    loaded_ = static_cast<int>(frames_.size());
}

void TimelineDef::addLabel(const std::string& label, int frame) {
    std::lock_guard lock(mutex_);
    labels_.emplace(foldCase(label), frame);
}

const FrameDef& TimelineDef::frame(int index) const {
    std::lock_guard lock(mutex_);
    return frames_.at(static_cast<size_t>(index));
}

int TimelineDef::labelFrame(const std::string& label) const {
    std::lock_guard lock(mutex_);
    auto it = labels_.find(foldCase(label));
    return it == labels_.end() ? -1 : it->second;
}

std::map<std::string, int> TimelineDef::labels() const {
    std::lock_guard lock(mutex_);
    return labels_;
}

void TimelineDef::setStream(std::shared_ptr<const StreamSound> s) {
    std::lock_guard lock(mutex_);
    stream_ = std::move(s);
}

std::shared_ptr<const StreamSound> TimelineDef::stream() const {
    std::lock_guard lock(mutex_);
    return stream_;
}

}  // namespace swf
