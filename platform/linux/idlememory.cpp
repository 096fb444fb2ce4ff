#include "platform/linux/idlememory.h"

#include <malloc.h>

#include <QThreadPool>
#include <QTimer>

#include "platform/linux/stacktrim.h"
#include "platform/linux/startuppool.h"

namespace platform {

namespace {

constexpr int kPoolExpiryMs = 1000;
// Past the first paint and the pool's threads of start-up.
constexpr int kTrimAfterMs = 3000;

}  // namespace

void releaseIdleMemory() {
    QThreadPool::globalInstance()->setExpiryTimeout(kPoolExpiryMs);
    QTimer::singleShot(kTrimAfterMs, [] {
        StartupPool::release();
        malloc_trim(0);
        releaseUnusedStack();
    });
}

}  // namespace platform
