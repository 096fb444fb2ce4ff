#pragma once

#include <thread>

namespace platform {

// Connects to the desktop's session bus on a thread of its own as soon as it is made, so the
// connection is ready (or known to be missing) by the time the media-player name and the
// screen-saver inhibit want it, instead of the start-up waiting for it: connecting can take a
// good part of a second where the bus has to be started first. Qt shares the one connection
// between threads; a user that comes early waits for it as before. Needs the application
// object to exist; waits for the attempt when it goes.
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
