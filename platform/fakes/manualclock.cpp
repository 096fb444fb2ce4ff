#include "platform/fakes/manualclock.h"

namespace platform {

int ManualClock::start(int intervalMs, std::function<void()> callback) {
    const int id = nextId_++;
    timers_[id] = Entry{std::max(1, intervalMs), now_ + std::max(1, intervalMs), nextSeq_++,
                        std::move(callback)};
    return id;
}

void ManualClock::stop(int id) {
    timers_.erase(id);
}

void ManualClock::advance(int64_t ms) {
    const int64_t end = now_ + std::max<int64_t>(0, ms);
    for (;;) {
        // The next timer due by `end`: earliest due time, then earliest started.
        int pick = 0;
        for (const auto& [id, e] : timers_) {
            if (e.due > end) continue;
            if (!pick || e.due < timers_[pick].due ||
                (e.due == timers_[pick].due && e.seq < timers_[pick].seq))
                pick = id;
        }
        if (!pick) break;
        Entry& e = timers_[pick];
        now_ = e.due;
        e.due += e.interval;
        e.seq = nextSeq_++;
        // Copy: the callback may stop its own timer.
        auto cb = e.callback;
        cb();
    }
    now_ = end;
}

}  // namespace platform
