#include "platform/linux/screensaver_background.h"

namespace platform {

BackgroundScreenSaver::~BackgroundScreenSaver() {
    settle();
}

void BackgroundScreenSaver::inhibit() {
    later([this] { inner_.inhibit(); });
}

void BackgroundScreenSaver::release() {
    later([this] { inner_.release(); });
}

bool BackgroundScreenSaver::inhibited() const {
    settle();
    return inner_.inhibited();
}

// Each request runs on a thread of its own once the one before it has ended, so the calls
// into `inner` keep their order and never overlap, and the caller never waits.
void BackgroundScreenSaver::later(std::function<void()> request) {
    pending_ = std::thread([before = std::move(pending_), request = std::move(request)]() mutable {
        if (before.joinable()) before.join();
        request();
    });
}

void BackgroundScreenSaver::settle() const {
    if (pending_.joinable()) pending_.join();
}

}  // namespace platform
