#include "app/exitdeadline.h"

#include <cstdio>
#include <cstdlib>

ExitDeadline::ExitDeadline(std::chrono::milliseconds limit) : limit_(limit) {}

ExitDeadline::~ExitDeadline() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    ended_.notify_all();
    if (watch_.joinable()) watch_.join();
}

void ExitDeadline::arm(int status) {
    if (watch_.joinable()) return;
    watch_ = std::thread([this, status] {
        std::unique_lock lock(mutex_);
        if (ended_.wait_for(lock, limit_, [this] { return done_; })) return;
        // The report sink may already be gone: the line is written here, in its form.
        std::fprintf(stderr,
                     "kvadrik: shutdown: not ended %lld ms after the files were written; "
                     "ending without waiting further\n",
                     static_cast<long long>(limit_.count()));
        std::_Exit(status);
    });
}
