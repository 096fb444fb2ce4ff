#include "platform/linux/startuppool.h"

#include <QThreadPool>
#include <atomic>

namespace platform {

namespace {

// The pool's size before the limit; 0 while it is not limited.
std::atomic<int> fullSize{0};

}  // namespace

void StartupPool::limit() {
    QThreadPool* pool = QThreadPool::globalInstance();
    int expected = 0;
    if (fullSize.compare_exchange_strong(expected, pool->maxThreadCount()))
        pool->setMaxThreadCount(1);
}

void StartupPool::release() {
    if (const int size = fullSize.exchange(0); size > 0)
        QThreadPool::globalInstance()->setMaxThreadCount(size);
}

}  // namespace platform
