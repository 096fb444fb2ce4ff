#include "swf/framerenderer.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "swf/shapegeometry.h"

namespace swf {
FrameRenderer::FrameRenderer(RenderPool& pool) : pool_(pool) {}

void FrameRenderer::reset() {
    for (Buffer& b : buffers_) b = {};
    front_ = -1;
    drawn_.clear();
}

QImage FrameRenderer::render(const FrameSnapshot& snap, QSize size, Quality quality,
                             QRect* changed) {
    if (changed) *changed = {};
    if (size.isEmpty()) {
        reset();
        return {};
    }
    // As many threads as the frame before needed come up while this one is taken apart.
    RenderPool::Crew crew(pool_, threads_);
    const bool full = front_ < 0 || size != size_ || snap.background != background_ ||
                      quality != quality_ || snap.hasMovie != hasMovie_ ||
                      snap.frame.xMin != frame_.xMin || snap.frame.xMax != frame_.xMax ||
                      snap.frame.yMin != frame_.yMin || snap.frame.yMax != frame_.yMax;
    if (size != size_) tiles_ = Stage::tiles(size);
    const FrameChanges changes(snap, size, tiles_, full ? nullptr : &drawn_, crew);
    const std::vector<QRect>& bounds = changes.bounds();
    // Per tile, the rows to draw again.
    std::vector<QRect> dirty = tiles_;
    QRect box(QPoint(0, 0), size);
    if (!full) {
        for (size_t t = 0; t < tiles_.size(); ++t) dirty[t] = changes.changed().rows(t);
        box = changes.changed().box();
    }
    auto remember = [&] { drawn_ = describe(snap, bounds); };
    size_ = size;
    background_ = snap.background;
    quality_ = quality;
    hasMovie_ = snap.hasMovie;
    frame_ = snap.frame;
    if (box.isEmpty()) {
        threads_ = 0;
        remember();
        return buffers_[front_].image;
    }

    for (Buffer& b : buffers_) {
        if (b.stale.size() != tiles_.size()) b.stale = tiles_;
        for (size_t t = 0; t < tiles_.size(); ++t) b.stale[t] |= dirty[t];
    }
    const int next = front_ < 0 ? 0 : 1 - front_;
    Buffer& target = buffers_[next];
    if (target.image.size() != size) {
        target.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        target.stale = tiles_;
    }
    paint(snap, target, quality, changes, dirty, crew, remember);
    front_ = next;
    if (changed) *changed = box;
    return target.image;
}

void FrameRenderer::paint(const FrameSnapshot& snap, Buffer& target, Quality quality,
                          const FrameChanges& changes, const std::vector<QRect>& dirty,
                          RenderPool::Crew& crew, const std::function<void()>& meanwhile) {
    for (const QPainterPath& clip : snap.clips) settlePath(clip);
    std::vector<QRect> rows(tiles_.size());
    rows.swap(target.stale);
    // What this buffer missed while the other was drawn is in the other, the frame before:
    // copied, it costs a few microseconds a tile where drawing it again costs a millisecond.
    const QImage* front =
        front_ >= 0 && &buffers_[front_] != &target ? &buffers_[front_].image : nullptr;
    QImage& image = target.image;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    if (front && front->size() == image.size() && front->format() == image.format() &&
        front->bytesPerLine() == stride) {
        const int bytes = image.depth() / 8;
        for (size_t t = 0; t < tiles_.size(); ++t) {
            if (rows[t].isEmpty() || !dirty[t].isEmpty()) continue;
            const QRect& r = rows[t];
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(bits + y * stride + r.left() * bytes,
                            front->constScanLine(y) + r.left() * bytes,
                            static_cast<size_t>(r.width()) * static_cast<size_t>(bytes));
            rows[t] = {};
        }
    }
    std::vector<int> todo;
    for (size_t t = 0; t < tiles_.size(); ++t)
        if (!rows[t].isEmpty()) todo.push_back(static_cast<int>(t));
    const std::vector<int64_t> work = changes.work(rows);
    int64_t total = 0;
    for (int t : todo) total += work[static_cast<size_t>(t)];
    // The busiest tiles first, so that no thread is left with a heavy one at the end while
    // the others wait.
    std::stable_sort(todo.begin(), todo.end(), [&](int a, int b) {
        return work[static_cast<size_t>(a)] > work[static_cast<size_t>(b)];
    });
    // A light frame (a small change, a simple movie) is drawn by as few threads as its work
    // is worth.
    threads_ = pool_.threadsFor(total);
    // Each tile's painter works on an image of its own over the same pixels: a paint
    // device takes one painter at a time, and tiles never share a pixel.
    const int w = image.width(), h = image.height();
    const QImage::Format format = image.format();
    crew.run(
        static_cast<int>(todo.size()), threads_,
        [&](int i) {
            QImage view(bits, w, h, stride, format);
            const auto t = static_cast<size_t>(todo[static_cast<size_t>(i)]);
            Stage::paintTile(snap, view, quality, tiles_[t], changes.bounds(), rows[t]);
        },
        meanwhile);
}

}  // namespace swf
