#pragma once

#include "platform/linux/screensaver_dbus.h"
#include "platform/linux/screensaver_x11.h"
#include "platform/services/reports.h"
#include "platform/services/screensaver.h"

namespace platform {

// The desktop's screen-saver inhibit over D-Bus, and the X11 suspend where the desktop has
// no such service (a bare window manager). When neither can be taken, one report says why
// and the player runs on.
class DesktopScreenSaver : public ScreenSaver {
  public:
    explicit DesktopScreenSaver(Reports& reports) : reports_(reports) {}
    void inhibit() override;
    void release() override;
    bool inhibited() const override { return dbus_.inhibited() || x11_.inhibited(); }

  private:
    Reports& reports_;
    DBusScreenSaver dbus_;
    X11ScreenSaver x11_;
};

}  // namespace platform
