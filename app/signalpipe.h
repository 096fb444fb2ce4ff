#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop: the handler only writes a byte to
// a pipe, and the loop runs `onSignal` when it reads it. One per process.
class SignalPipe : public QObject {
  public:
    explicit SignalPipe(std::function<void()> onSignal);
    ~SignalPipe() override;

  private:
    static void handler(int sig);

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};
