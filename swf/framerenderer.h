#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>
#include <functional>
#include <memory>
#include <vector>

#include "swf/framechanges.h"
#include "swf/renderpool.h"
#include "swf/stage.h"

namespace swf {

// Draws the frames of one player into buffers it keeps, redrawing only what changed: the
// rows of the tiles (Stage::tiles) that meet the old or new drawn bounds of an object whose
// character, matrix, colour transform, ratio, clip, effects or place in the stacking order differs
// from the frame before. The tiles are drawn at once on the render pool, each by its own painter
// straight into the buffer. Every frame equals what Stage::paint draws.
//
// Two buffers take turns: one is the frame last handed out, which the UI may still be
// showing, while the next is drawn into the other.
class FrameRenderer {
  public:
    explicit FrameRenderer(RenderPool& pool = RenderPool::shared());

    // The frame of `snap` at `size` (null for an empty size). `changed`, when given, receives
    // a box around the pixels that differ from the frame returned before (all of them after
    // a change of size, background or quality; none when it is the frame returned before).
    QImage render(const FrameSnapshot& snap, QSize size, Quality quality, QRect* changed = nullptr);

    // Forgets every frame drawn, so the next one is drawn in full.
    void reset();

  private:
    struct Buffer {
        QImage image;
        // Per tile: the rows (all its width) changed since this buffer was drawn; empty
        // when it is up to date.
        std::vector<QRect> stale;
    };

    // `meanwhile` runs on the calling thread while the tiles are drawn.
    void paint(const FrameSnapshot& snap, Buffer& target, Quality quality,
               const FrameChanges& changes, const std::vector<QRect>& dirty, RenderPool::Crew& crew,
               const std::function<void()>& meanwhile);

    RenderPool& pool_;
    Buffer buffers_[2];
    std::vector<QRect> tiles_;
    int front_ = -1;   // the buffer last handed out
    int threads_ = 0;  // what the last frame was drawn on; 0 after one with nothing to draw
    std::vector<DrawnItem> drawn_;
    QSize size_;
    QColor background_;
    Quality quality_ = Quality::High;
    bool hasMovie_ = false;
    Rect frame_;
};

}  // namespace swf
