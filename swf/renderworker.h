#pragma once

#include <QImage>
#include <QSize>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "swf/stage.h"

namespace swf {

// Paints frame snapshots on a thread of its own, so drawing a heavy frame never holds up
// the UI thread's timers. The UI submits the snapshot of each new frame and shows the
// latest finished image; a job not yet started is replaced by a newer one, so a slow frame
// drops frames instead of falling behind.
class RenderWorker {
  public:
    RenderWorker();
    ~RenderWorker();
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    // `size` in pixels; an empty size paints nothing.
    void submit(FrameSnapshot snapshot, QSize size, Quality quality);
    // The latest finished image (null before the first) and its job number (0 before the
    // first; the n-th submit finishes as n).
    QImage latest(uint64_t* serial = nullptr) const;
    // Blocks until every submitted job is painted or dropped (tests and tools).
    void waitIdle();

  private:
    struct Job {
        FrameSnapshot snapshot;
        QSize size;
        Quality quality;
        uint64_t serial;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool quit_ = false;
    uint64_t submitted_ = 0;
    QImage latest_;
    uint64_t latestSerial_ = 0;
    std::thread thread_;
};

}  // namespace swf
