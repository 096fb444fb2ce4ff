#include "swf/renderpool.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace swf {
namespace {

int cores() {
    return std::max(1, QThreadPool::globalInstance()->maxThreadCount());
}

int bound(int threads) {
    return threads > 0 ? std::min(threads, cores()) : cores();
}

}  // namespace

// One batch of a job's tasks, handed out to whichever thread asks next. A thread that comes
// to a batch once it is over takes nothing from it.
struct RenderPool::Phase {
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    bool last = false;  // run(): its threads go back to the pool after it
    // run(): the task whose taking wakes the caller, -1 for none.
    int lastWave = -1;
    std::atomic<int> next{0};
    std::atomic<int> left{0};         // tasks not yet finished
    std::atomic<bool> ending{false};  // the last wave's first task is taken
};

// Shared with its threads: one woken for a job that was over before it came up still finds
// it, with nothing left to do.
struct RenderPool::Job {
    std::mutex mutex;
    std::condition_variable posted;  // a phase is there (or the crew ended without run())
    std::condition_variable done;    // a phase's tasks have finished, or its last is taken
    std::shared_ptr<Phase> phase;    // the latest; under the mutex
    std::atomic<unsigned> posts{0};  // phases posted so far, looked at without the mutex
    std::atomic<bool> over{false};   // the crew ended: no more phases
    // Threads asked for and not yet started. Starting one costs its starter tens of
    // microseconds (the kernel wakes a sleeping core), so the caller starts one and each
    // thread started starts two more before it works.
    std::atomic<int> unstarted{0};
};

namespace {

// How long a thread looks for what it waits on before it sleeps: between the phases of a
// frame's job there are tens of microseconds, less than waking a sleeping thread takes.
constexpr auto kBetweenPhases = std::chrono::microseconds(200);
// How long the caller of run() watches for the end once the last wave of tasks is taken:
// about one task (a tile of the stress frame takes a little under a millisecond), but heavy
// ones (filters) are slept through.
constexpr auto kLastTask = std::chrono::milliseconds(1);

// Not yielding: on a busy machine a thread that yields may wait out others' whole time
// slices, and the looking is bounded anyway.
template <class Ready>
bool spinFor(std::chrono::microseconds most, Ready ready) {
    const auto until = std::chrono::steady_clock::now() + most;
    while (!ready())
        if (std::chrono::steady_clock::now() > until) return false;
    return true;
}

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

void finishOne(RenderPool::Job& job, RenderPool::Phase& phase) {
    if (--phase.left != 0) return;
    std::lock_guard lock(job.mutex);
    job.done.notify_all();
}

// Runs the job's phases as they are posted, from the latest one there when it comes up,
// until the last one or the crew's end.
void work(RenderPool::Job& job) {
    unsigned seen = 0;
    for (;;) {
        auto fresh = [&] { return job.posts.load() != seen || job.over.load(); };
        std::shared_ptr<RenderPool::Phase> phase;
        {
            const bool awake = spinFor(kBetweenPhases, fresh);
            std::unique_lock lock(job.mutex);
            if (!awake) job.posted.wait(lock, fresh);
            if (job.posts.load() == seen) return;  // the crew ended
            seen = job.posts.load();
            phase = job.phase;
        }
        for (int i = phase->next++; i < phase->count; i = phase->next++) {
            if (i == phase->lastWave) {
                phase->ending = true;
                std::lock_guard lock(job.mutex);
                job.done.notify_all();
            }
            (*phase->task)(i);
            finishOne(job, *phase);
        }
        if (phase->last) return;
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
    // Asked once a thread: the pool's lock is wanted by every thread it runs.
    thread_local const bool onPool =
        QThreadPool::globalInstance()->contains(QThread::currentThread());
    if (onPool) return;
    job_ = std::make_shared<Job>();
    wake(threads);
}

RenderPool::Crew::~Crew() {
    if (!job_) return;
    std::lock_guard lock(job_->mutex);
    job_->over = true;  // threads still waiting go back to the pool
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

std::shared_ptr<RenderPool::Phase> RenderPool::Crew::post(int count,
                                                          const std::function<void(int)>& task,
                                                          std::optional<int> lastWave) {
    auto phase = std::make_shared<Phase>();
    phase->task = &task;
    phase->count = count;
    phase->left = count;
    phase->last = lastWave.has_value();
    phase->lastWave = lastWave.value_or(-1);
    {
        std::lock_guard lock(job_->mutex);
        job_->phase = phase;
        ++job_->posts;
    }
    job_->posted.notify_all();
    return phase;
}

void RenderPool::Crew::share(int count, const std::function<void(int)>& task) {
    if (count <= 1 || !job_) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    const std::shared_ptr<Phase> phase = post(count, task, std::nullopt);
    for (int i = phase->next++; i < count; i = phase->next++) {
        task(i);
        --phase->left;
    }
    // What other threads took is short too.
    if (spinFor(kBetweenPhases, [&] { return phase->left.load() == 0; })) return;
    std::unique_lock lock(job_->mutex);
    job_->done.wait(lock, [&] { return phase->left.load() == 0; });
}

void RenderPool::Crew::run(int count, int threads, const std::function<void(int)>& task,
                           const std::function<void()>& meanwhile) {
    if (count <= 0 || !job_) {
        for (int i = 0; i < count; ++i) task(i);
        if (meanwhile) meanwhile();
        return;
    }
    const int n = std::clamp(threads, 1, count);
    // With more tasks than threads the caller is up again when the last wave of them begins
    // (as many as half the threads are left to hand out), and watches for the end rather
    // than being woken after it (a tenth of a millisecond, more on a busy machine). A job of
    // one thread (a light frame) or whose tasks all start at once is waited for asleep: the
    // watch would last a whole task.
    const int crew = std::max(woken_, std::min(n, pool_.threads()));
    const int lastWave = crew > 1 && count > crew ? count - crew / 2 : -1;
    const std::shared_ptr<Phase> phase = post(count, task, lastWave);
    wake(n);
    if (meanwhile) meanwhile();
    auto over = [&] { return phase->left.load() == 0; };
    std::unique_lock lock(job_->mutex);
    if (lastWave >= 0) {
        job_->done.wait(lock, [&] { return phase->ending.load() || over(); });
        lock.unlock();
        const bool ended = spinFor(kLastTask, over);
        lock.lock();
        if (ended) return;
    }
    job_->done.wait(lock, over);
}

void RenderPool::run(int count, int threads, const std::function<void(int)>& task) const {
    Crew(*this, 0).run(count, threads, task);
}

}  // namespace swf
