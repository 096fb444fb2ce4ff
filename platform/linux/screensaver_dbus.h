#pragma once

#include <cstdint>

#include "platform/services/screensaver.h"

namespace platform {

// org.freedesktop.ScreenSaver Inhibit/UnInhibit on the session bus. Without a bus or the
// service the inhibit is simply not taken (reported once on standard error).
class DBusScreenSaver : public ScreenSaver {
  public:
    ~DBusScreenSaver() override;
    void inhibit() override;
    void release() override;
    bool inhibited() const override { return held_; }

  private:
    uint32_t cookie_ = 0;
    bool held_ = false;
};

}  // namespace platform
