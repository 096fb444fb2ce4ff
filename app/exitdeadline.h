#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Bounds the program's end once its files are written. The end still joins threads that
// wait on services which may never answer (the session bus being started or hung, the
// sound server), and a program that does not end looks hung to the user and to the
// desktop. Once armed, a process that has not ended within the limit says so in one line
// on standard error and ends at once with the status it was armed with. Declare it before
// everything it is to bound, so that it is destroyed after them. One per process.
class ExitDeadline {
  public:
    explicit ExitDeadline(std::chrono::milliseconds limit);
    ~ExitDeadline();
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // The end begins: from now on the process ends within the limit, with `status`.
    void arm(int status);

  private:
    const std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watch_;
};
