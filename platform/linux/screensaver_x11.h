#pragma once

#include <QString>

#include "platform/services/screensaver.h"

namespace platform {

// The X11 way: the screen-saver extension's suspend, on the display connection Qt already
// has when it runs on X11, else on one of its own ($DISPLAY). The X server lifts the
// suspension when that connection closes, so a player that ends any way at all never leaves
// the saver held off. May be called from any one thread at a time (xcb is thread-safe).
class X11ScreenSaver : public ScreenSaver {
  public:
    // On Qt's connection when there is one.
    X11ScreenSaver();
    // On `connection` (an xcb_connection_t, kept out of this header), which stays the
    // caller's and must outlive this object; a null one means a connection of its own.
    explicit X11ScreenSaver(void* connection) : shared_(connection) {}
    X11ScreenSaver(const X11ScreenSaver&) = delete;
    X11ScreenSaver& operator=(const X11ScreenSaver&) = delete;
    ~X11ScreenSaver() override;
    void inhibit() override;
    void release() override;
    bool inhibited() const override { return held_ != nullptr; }
    // Why the last inhibit() was not taken; empty once it was.
    const QString& failure() const { return failure_; }

  private:
    void* shared_ = nullptr;  // the connection handed in, never closed here
    void* own_ = nullptr;     // the connection opened here while the saver is held
    void* held_ = nullptr;    // the connection the suspension was sent on
    QString failure_;
};

}  // namespace platform
