#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Time in milliseconds and the repeating timers that run on it. In the program a real clock
// driven by the Qt event loop; in tests a ManualClock stepped by advance().
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
    // Starts a repeating timer firing every intervalMs (> 0) from now; returns its id (> 0).
    // The callback may stop or start timers, its own included.
    virtual int start(int intervalMs, std::function<void()> callback) = 0;
    // Stops a timer; unknown ids are ignored.
    virtual void stop(int id) = 0;
};

}  // namespace platform
