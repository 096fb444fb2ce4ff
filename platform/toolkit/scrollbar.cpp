#include "platform/toolkit/scrollbar.h"

#include <algorithm>

namespace tk {

ScrollBar::ScrollBar(Kind kind, Control* container, QString name, int index)
    : Control(kind, container, std::move(name), index) {}

int ScrollBar::clamp(int v) const {
    return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

void ScrollBar::setMin(int v) {
    min_ = v;
    changed(PropValue);
    setValue(value_);
}

void ScrollBar::setMax(int v) {
    max_ = v;
    changed(PropValue);
    setValue(value_);
}

void ScrollBar::setValue(int v) {
    v = clamp(v);
    if (v == value_) return;
    value_ = v;
    changed(PropValue);
    if (Change) Change();
}

void ScrollBar::stepBy(int amount) {
    // Steps go from Min towards Max, whichever is the larger.
    setValue(value_ + (max_ >= min_ ? amount : -amount));
}

void ScrollBar::userLine(int steps) {
    stepBy(steps * small_);
}
void ScrollBar::userPage(int steps) {
    stepBy(steps * large_);
}

void ScrollBar::userDrag(int value) {
    value = clamp(value);
    dragged_ = true;
    if (value == value_) return;
    value_ = value;
    changed(PropValue);
    if (Scroll) Scroll();
}

void ScrollBar::userRelease(int value) {
    value = clamp(value);
    const bool moved = value != value_;
    value_ = value;
    changed(PropValue);
    // The drag already moved the value: the release still reports the change.
    if (Change && (moved || dragged_)) Change();
    dragged_ = false;
}

void ScrollBar::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != kind()) return;
    const auto& o = static_cast<const ScrollBar&>(other);
    min_ = o.min_;
    max_ = o.max_;
    value_ = o.value_;
    small_ = o.small_;
    large_ = o.large_;
    changed(PropValue);
}

}  // namespace tk
