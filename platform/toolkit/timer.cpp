#include "platform/toolkit/timer.h"

#include "platform/services/clock.h"

namespace tk {

Timer::Timer(platform::Clock& clock, QString name) : clock_(clock), name_(std::move(name)) {}

Timer::~Timer() {
    if (id_) clock_.stop(id_);
}

void Timer::setInterval(int ms) {
    interval_ = std::max(0, ms);
    restart();
}

void Timer::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    restart();
}

void Timer::restart() {
    if (id_) clock_.stop(id_);
    id_ = 0;
    if (enabled_ && interval_ > 0)
        id_ = clock_.start(interval_, [this] {
            if (Tick) Tick();
        });
}

}  // namespace tk
