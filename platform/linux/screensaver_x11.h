#pragma once

#include <QString>

#include "platform/services/screensaver.h"

namespace platform {

// The X11 way: the screen-saver extension's suspend, on a display connection of its own
// ($DISPLAY). The X server lifts the suspension when that connection closes, so a player
// that ends any way at all never leaves the saver held off.
class X11ScreenSaver : public ScreenSaver {
  public:
    X11ScreenSaver() = default;
    X11ScreenSaver(const X11ScreenSaver&) = delete;
    X11ScreenSaver& operator=(const X11ScreenSaver&) = delete;
    ~X11ScreenSaver() override;
    void inhibit() override;
    void release() override;
    bool inhibited() const override { return display_ != nullptr; }
    // Why the last inhibit() was not taken; empty once it was.
    const QString& failure() const { return failure_; }

  private:
    void* display_ = nullptr;  // the Xlib Display, kept out of this header
    QString failure_;
};

}  // namespace platform
