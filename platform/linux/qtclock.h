#pragma once

#include <QElapsedTimer>
#include <map>
#include <memory>

#include "platform/services/clock.h"

class QTimer;

namespace platform {

// The program's clock: milliseconds since start-up (monotonic), timers as QTimers on the
// thread's event loop. Ticks that the loop could not deliver in time are merged, as window
// timers are.
class QtClock : public Clock {
  public:
    QtClock();
    ~QtClock() override;

    int64_t nowMs() const override;
    int start(int intervalMs, std::function<void()> callback) override;
    void stop(int id) override;

  private:
    QElapsedTimer elapsed_;
    int nextId_ = 1;
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace platform
