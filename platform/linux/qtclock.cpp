#include "platform/linux/qtclock.h"

#include <QTimer>

namespace platform {

QtClock::QtClock() {
    elapsed_.start();
}

QtClock::~QtClock() = default;

int64_t QtClock::nowMs() const {
    return elapsed_.elapsed();
}

int QtClock::start(int intervalMs, std::function<void()> callback) {
    const int id = nextId_++;
    auto t = std::make_unique<QTimer>();
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(std::max(1, intervalMs));
    QObject::connect(t.get(), &QTimer::timeout, [cb = std::move(callback)] { cb(); });
    t->start();
    timers_[id] = std::move(t);
    return id;
}

void QtClock::stop(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // The timer may be stopping itself from its own timeout: delete it later.
    QTimer* t = it->second.release();
    t->stop();
    t->disconnect();
    t->deleteLater();
    timers_.erase(it);
}

}  // namespace platform
