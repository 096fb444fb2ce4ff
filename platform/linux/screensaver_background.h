#pragma once

#include <functional>
#include <thread>

#include "platform/services/screensaver.h"

namespace platform {

// Takes another screen saver's inhibit and release on a thread of their own, so that
// neither the start-up nor the shutdown waits for the desktop to answer (a session bus that
// first has to be started can take a good part of a second, and one that hangs never
// answers). inhibited() and the destructor wait for the requests still on their way; the
// calls into `inner` keep their order and never overlap. `inner` must outlive this object.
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
    void later(std::function<void()> request);
    void settle() const;

    ScreenSaver& inner_;
    mutable std::thread pending_;
};

}  // namespace platform
