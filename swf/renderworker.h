#pragma once

#include <QImage>
#include <QSize>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "swf/framerenderer.h"
#include "swf/stage.h"

namespace swf {

// Paints frame snapshots on a thread of its own, so drawing a heavy frame never holds up
// the UI thread's timers. The UI submits the snapshot of each new frame and shows the
// latest finished image; a job not yet started is replaced by a newer one, so a slow frame
// drops frames instead of falling behind. Frames are drawn by a FrameRenderer: in bands on
// the shared render pool, and only where they changed. The thread starts with the first job.
class RenderWorker {
  public:
    // `finished` runs on the worker's thread after each job is done (the UI wakes itself
    // from it); it must not call back into the worker.
    explicit RenderWorker(std::function<void()> finished = {});
    ~RenderWorker();
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    // `size` in pixels; an empty size paints nothing.
    void submit(FrameSnapshot snapshot, QSize size, Quality quality);
    // The latest finished image (null before the first) and its job number (0 before the
    // first; the n-th submit finishes as n, a drop() counting as one).
    QImage latest(uint64_t* serial = nullptr) const;
    // A box around the pixels that changed since the last call, over every frame finished
    // in between; empty when none did.
    QRect takeChange();
    // Lets go of the picture: latest() is null from now on, until a job submitted after this
    // call finishes, and the painter's buffers are freed on its thread (an empty control
    // shows one colour and needs no frame).
    void drop();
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
    uint64_t dropped_ = 0;  // jobs up to this one finish without a picture
    QRect change_;
    std::function<void()> finished_;
    FrameRenderer renderer_;  // used on the worker's thread only
    std::thread thread_;
};

}  // namespace swf
