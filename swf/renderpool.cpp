#include "swf/renderpool.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace swf {
namespace {

int cores() {
    return std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

int bound(int threads) {
    return threads > 0 ? std::min(threads, cores()) : cores();
}

// One job's tasks, handed out to whichever thread asks next.
struct Job {
    const std::function<void(int)>* task;
    int count;
    std::atomic<int> next{0};
    // Set before the pool's threads are asked: what the caller prepared is seen by them
    // through this, for tools that do not see into Qt's own locks (thread sanitizers).
    std::atomic<bool> ready{false};
    std::mutex mutex;
    std::condition_variable done;
    int running;  // threads still draining
};

void drain(Job& job) {
    if (!job.ready.load(std::memory_order_acquire)) return;
    for (int i = job.next++; i < job.count; i = job.next++) (*job.task)(i);
}

}  // namespace

RenderPool::RenderPool(int threads) : limit_(bound(threads)) {}

RenderPool& RenderPool::shared() {
    static RenderPool pool;
    return pool;
}

void RenderPool::setThreads(int threads) {
    limit_ = bound(threads);
}

int RenderPool::threadsFor(int64_t work) const {
    if (workPerThread_ <= 0) return limit_;
    return static_cast<int>(std::clamp<int64_t>(work / workPerThread_, 1, limit_));
}

void RenderPool::run(int count, int threads, const std::function<void(int)>& task) const {
    if (count <= 0) return;
    QThreadPool* qt = QThreadPool::globalInstance();
    if (qt->contains(QThread::currentThread())) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    Job job{&task, count};
    job.running = std::clamp(std::min(threads, limit_), 1, count);
    job.ready.store(true, std::memory_order_release);
    for (int i = 0, n = job.running; i < n; ++i) {
        qt->start([&job] {
            drain(job);
            std::lock_guard lock(job.mutex);
            if (--job.running == 0) job.done.notify_all();
        });
    }
    std::unique_lock lock(job.mutex);
    job.done.wait(lock, [&job] { return job.running == 0; });
}

}  // namespace swf
