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

}  // namespace

// One job's tasks, handed out to whichever thread asks next. Shared with its threads: one
// woken for a job that was over before it came up still finds it, with nothing left to do.
struct RenderPool::Job {
    std::mutex mutex;
    std::condition_variable posted;  // the tasks are there (or the crew ended without any)
    std::condition_variable done;    // the last task has finished
    bool ready = false;
    bool finished = false;
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    std::atomic<int> left{0};  // tasks not yet finished
    // Threads asked for and not yet started. Starting one costs its starter tens of
    // microseconds (the kernel wakes a sleeping core), so the caller starts one and each
    // thread started starts two more before it works.
    std::atomic<int> unstarted{0};
};

namespace {

bool takeStart(RenderPool::Job& job) {
    int n = job.unstarted.load();
    while (n > 0)
        if (job.unstarted.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

void work(RenderPool::Job& job);

void start(const std::shared_ptr<RenderPool::Job>& job) {
    QThreadPool::globalInstance()->start([job] {
        for (int i = 0; i < 2 && takeStart(*job); ++i) start(job);
        work(*job);
    });
}

void work(RenderPool::Job& job) {
    {
        std::unique_lock lock(job.mutex);
        job.posted.wait(lock, [&job] { return job.ready; });
    }
    for (int i = job.next++; i < job.count; i = job.next++) {
        (*job.task)(i);
        if (--job.left == 0) {
            std::lock_guard lock(job.mutex);
            job.finished = true;
            job.done.notify_all();
        }
    }
}

}  // namespace

RenderPool::RenderPool(int threads) : requested_(threads) {}

RenderPool& RenderPool::shared() {
    static RenderPool pool;
    return pool;
}

int RenderPool::threads() const {
    return bound(requested_);
}

int RenderPool::threadsFor(int64_t work) const {
    const int most = threads();
    if (workPerThread_ <= 0) return most;
    return static_cast<int>(std::clamp<int64_t>(work / workPerThread_, 1, most));
}

RenderPool::Crew::Crew(const RenderPool& pool, int threads) : pool_(pool) {
    if (QThreadPool::globalInstance()->contains(QThread::currentThread())) return;
    job_ = std::make_shared<Job>();
    wake(threads);
}

RenderPool::Crew::~Crew() {
    if (!job_) return;
    std::lock_guard lock(job_->mutex);
    if (job_->ready) return;
    job_->ready = true;  // no tasks: the threads woken go back to the pool
    job_->posted.notify_all();
}

void RenderPool::Crew::wake(int threads) {
    const int n = std::min(threads, pool_.threads());
    if (woken_ >= n) return;
    // With none left to start, no thread of this job will start more: this one does.
    const int more = n - woken_;
    woken_ = n;
    if (job_->unstarted.fetch_add(more) == 0 && takeStart(*job_)) start(job_);
}

void RenderPool::Crew::run(int count, int threads, const std::function<void(int)>& task,
                           const std::function<void()>& meanwhile) {
    if (count <= 0 || !job_) {
        for (int i = 0; i < count; ++i) task(i);
        if (meanwhile) meanwhile();
        return;
    }
    {
        std::lock_guard lock(job_->mutex);
        job_->task = &task;
        job_->count = count;
        job_->left = count;
        job_->ready = true;
    }
    job_->posted.notify_all();
    wake(std::clamp(threads, 1, count));
    if (meanwhile) meanwhile();
    std::unique_lock lock(job_->mutex);
    job_->done.wait(lock, [this] { return job_->finished; });
}

void RenderPool::run(int count, int threads, const std::function<void(int)>& task) const {
    Crew(*this, 0).run(count, threads, task);
}

}  // namespace swf
