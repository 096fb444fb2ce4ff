#pragma once

#include <QString>
#include <functional>

namespace platform {
class Clock;
}

namespace tk {

// A timer of a form, running on a platform::Clock. Tick is the Timer event. It runs every
// Interval ms while Enabled and Interval > 0. Setting Interval (even to the same value) or
// switching Enabled on restarts the count; Interval 0 or Enabled off stops it.
class Timer {
  public:
    Timer(platform::Clock& clock, QString name);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const QString& Name() const { return name_; }
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool running() const { return id_ != 0; }

    std::function<void()> Tick;

  private:
    void restart();

    platform::Clock& clock_;
    QString name_;
    int interval_ = 0;
    bool enabled_ = true;
    int id_ = 0;
};

}  // namespace tk
