#pragma once

#include <map>

#include "platform/services/clock.h"

namespace platform {

// A clock for tests: time moves only by advance(), which fires every timer falling due on
// the way, in order of due time (timers due at the same moment in the order they were
// started), each at its own moment: nowMs() inside a callback is its due time.
class ManualClock : public Clock {
  public:
    explicit ManualClock(int64_t startMs = 0) : now_(startMs) {}

    int64_t nowMs() const override { return now_; }
    int start(int intervalMs, std::function<void()> callback) override;
    void stop(int id) override;

    void advance(int64_t ms);
    int activeTimers() const { return static_cast<int>(timers_.size()); }

  private:
    struct Entry {
        int interval;
        int64_t due;
        int64_t seq;  // order of starting, for ties
        std::function<void()> callback;
    };
    int64_t now_;
    int nextId_ = 1;
    int64_t nextSeq_ = 0;
    std::map<int, Entry> timers_;
};

}  // namespace platform
