#include "swf/renderworker.h"

#include <utility>

namespace swf {

RenderWorker::RenderWorker(std::function<void()> finished) : finished_(std::move(finished)) {}

RenderWorker::~RenderWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void RenderWorker::submit(FrameSnapshot snapshot, QSize size, Quality quality) {
    {
        std::lock_guard lock(mutex_);
        pending_ = Job{std::move(snapshot), size, quality, ++submitted_};
        if (!thread_.joinable()) thread_ = std::thread(&RenderWorker::run, this);
    }
    wake_.notify_one();
}

QRect RenderWorker::takeChange() {
    std::lock_guard lock(mutex_);
    return std::exchange(change_, QRect());
}

QImage RenderWorker::latest(uint64_t* serial) const {
    std::lock_guard lock(mutex_);
    if (serial) *serial = latestSerial_;
    return latest_;
}

void RenderWorker::drop() {
    {
        std::lock_guard lock(mutex_);
        latest_ = {};
        change_ = {};
        dropped_ = submitted_;
        if (!thread_.joinable()) return;  // nothing was ever painted
        // An empty size makes the painter forget its frames.
        pending_ = Job{{}, QSize(), Quality::High, ++submitted_};
    }
    wake_.notify_one();
}

void RenderWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void RenderWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_) return;
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        QRect change;
        QImage image = renderer_.render(job.snapshot, job.size, job.quality, &change);
        job.snapshot = {};  // characters are let go off the lock
        lock.lock();
        // A frame begun before drop() shows what was let go.
        if (job.serial > dropped_) {
            latest_ = std::move(image);
            change_ |= change;
        }
        latestSerial_ = job.serial;
        busy_ = false;
        if (!pending_) idle_.notify_all();
        if (finished_) {
            lock.unlock();
            finished_();
            lock.lock();
        }
    }
}

}  // namespace swf
