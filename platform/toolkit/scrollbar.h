#pragma once

#include <QString>
#include <functional>

#include "platform/toolkit/control.h"

namespace tk {

// A scroll bar. Min may be greater than Max (the value then grows towards the left or top
// end). Value is kept inside the range. Change runs when Value changes, by code or when the
// user lets go of the thumb or clicks an arrow or the track; Scroll runs while the user
// drags the thumb.
class ScrollBar : public Control {
  public:
    ScrollBar(Kind kind, Control* container, QString name, int index);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void setMin(int v);
    void setMax(int v);
    int Value() const { return value_; }
    void setValue(int v);
    int SmallChange() const { return small_; }
    int LargeChange() const { return large_; }
    void setSmallChange(int v) { small_ = v; }
    void setLargeChange(int v) { large_ = v; }

    // User input from the front end. steps: −1/+1 towards Min/Max.
    void userLine(int steps);
    void userPage(int steps);
    void userDrag(int value);     // thumb moving: Scroll
    void userRelease(int value);  // thumb let go: Change if the value differs

    std::function<void()> Change;
    std::function<void()> Scroll;

    void copyFrom(const Control& other) override;

  private:
    int clamp(int v) const;
    void stepBy(int amount);

    int min_ = 0;
    int max_ = 32767;
    int value_ = 0;
    int small_ = 1;
    int large_ = 1;
    bool dragged_ = false;  // a drag ran since the last release
};

class HScrollBar : public ScrollBar {
  public:
    HScrollBar(Control* container, QString name, int index = -1)
        : ScrollBar(Kind::HScrollBar, container, std::move(name), index) {}
};

class VScrollBar : public ScrollBar {
  public:
    VScrollBar(Control* container, QString name, int index = -1)
        : ScrollBar(Kind::VScrollBar, container, std::move(name), index) {}
};

}  // namespace tk
