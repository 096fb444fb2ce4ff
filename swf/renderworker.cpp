#include "swf/renderworker.h"

namespace swf {

RenderWorker::RenderWorker() : thread_(&RenderWorker::run, this) {}

RenderWorker::~RenderWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RenderWorker::submit(FrameSnapshot snapshot, QSize size, Quality quality) {
    {
        std::lock_guard lock(mutex_);
        pending_ = Job{std::move(snapshot), size, quality, ++submitted_};
    }
    wake_.notify_one();
}

QImage RenderWorker::latest(uint64_t* serial) const {
    std::lock_guard lock(mutex_);
    if (serial) *serial = latestSerial_;
    return latest_;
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
        QImage image;
        if (!job.size.isEmpty()) {
            image = QImage(job.size, QImage::Format_ARGB32_Premultiplied);
            Stage::paint(job.snapshot, image, job.quality);
        }
        job.snapshot = {};  // characters are let go off the lock
        lock.lock();
        latest_ = std::move(image);
        latestSerial_ = job.serial;
        busy_ = false;
        if (!pending_) idle_.notify_all();
    }
}

}  // namespace swf
