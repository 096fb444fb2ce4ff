#pragma once

#include <QString>
#include <cstdint>

#include "platform/services/screensaver.h"

namespace platform {

// org.freedesktop.ScreenSaver Inhibit/UnInhibit on the session bus. Without a bus or the
// service the inhibit is simply not taken; failure() says why.
class DBusScreenSaver : public ScreenSaver {
  public:
    ~DBusScreenSaver() override;
    void inhibit() override;
    void release() override;
    bool inhibited() const override { return held_; }
    // Why the last inhibit() was not taken; empty once it was.
    const QString& failure() const { return failure_; }

  private:
    uint32_t cookie_ = 0;
    bool held_ = false;
    QString failure_;
};

}  // namespace platform
