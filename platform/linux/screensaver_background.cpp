#include "platform/linux/screensaver_background.h"

namespace platform {

BackgroundScreenSaver::~BackgroundScreenSaver() {
    settle();
}

void BackgroundScreenSaver::inhibit() {
    settle();
    pending_ = std::thread([this] { inner_.inhibit(); });
}

void BackgroundScreenSaver::release() {
    settle();
    inner_.release();
}

bool BackgroundScreenSaver::inhibited() const {
    settle();
    return inner_.inhibited();
}

void BackgroundScreenSaver::settle() const {
    if (pending_.joinable()) pending_.join();
}

}  // namespace platform
