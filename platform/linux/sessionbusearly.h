#pragma once

#include <thread>

namespace platform {

// Connects to the desktop's session bus on a thread of its own as soon as it is made. Qt's
// accessibility bridge asks for that connection on the UI thread when the event loop starts,
// before the first window is painted, and waits for it there: where the bus has to be found
// or started first (autolaunch) that took 10 to 40 ms of the start-up. Made early, the
// connection is ready by then, and the media controls and the screen-saver inhibit find it
// too. Qt shares the one connection between threads. Needs the application object to exist;
// waits for the attempt when it goes, as the UI thread would have waited for it anyway.
class SessionBusEarly {
  public:
    SessionBusEarly();
    ~SessionBusEarly();
    SessionBusEarly(const SessionBusEarly&) = delete;
    SessionBusEarly& operator=(const SessionBusEarly&) = delete;

  private:
    std::thread connect_;
};

}  // namespace platform
