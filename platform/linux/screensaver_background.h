#pragma once

#include <thread>

#include "platform/services/screensaver.h"

namespace platform {

// Takes another screen saver's inhibit on a thread of its own, so that the start-up never
// waits for the desktop to answer (a session bus that first has to be started can take a
// good part of a second). release() and inhibited() wait for a request still on its way;
// the calls into `inner` never overlap. `inner` must outlive this object.
class BackgroundScreenSaver : public ScreenSaver {
  public:
    explicit BackgroundScreenSaver(ScreenSaver& inner) : inner_(inner) {}
    ~BackgroundScreenSaver() override;
    BackgroundScreenSaver(const BackgroundScreenSaver&) = delete;
    BackgroundScreenSaver& operator=(const BackgroundScreenSaver&) = delete;

    void inhibit() override;
    void release() override;
    bool inhibited() const override;

  private:
    void settle() const;

    ScreenSaver& inner_;
    mutable std::thread pending_;
};

}  // namespace platform
