#pragma once

namespace platform {

// Qt spreads every fill of many spans over its thread pool (a thread per core), however
// small the picture: the message's outline and the skin's pictures painted at start-up
// would start eight threads for a few milliseconds' work, each leaving a heap arena and a
// stack resident for the rest of the run. Until start-up is over or a movie is given (the
// engine draws its tiles on the same pool), the pool runs on one thread.
class StartupPool {
  public:
    // On the UI thread, before anything is painted.
    static void limit();
    // The pool back at the size it had before limit(); does nothing when it is not limited.
    static void release();
};

}  // namespace platform
