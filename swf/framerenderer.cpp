#include "swf/framerenderer.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "swf/shapegeometry.h"

namespace swf {
namespace {

// What drawing a tile costs, in pixels drawn: each item's set-up (paths mapped, brushes
// made, the rasteriser started) is worth about this many.
constexpr int64_t kItemWork = 256;

bool sameTransform(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22() &&
           a.dx() == b.dx() && a.dy() == b.dy() && a.m13() == b.m13() && a.m23() == b.m23() &&
           a.m33() == b.m33();
}

// Exact, unlike QPainterPath's own comparison, which forgives small moves.
bool samePath(const QPainterPath& a, const QPainterPath& b) {
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule()) return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element x = a.elementAt(i), y = b.elementAt(i);
        if (x.type != y.type || x.x != y.x || x.y != y.y) return false;
    }
    return true;
}

}  // namespace

FrameRenderer::FrameRenderer(RenderPool& pool) : pool_(pool) {}

void FrameRenderer::reset() {
    for (Buffer& b : buffers_) b = {};
    front_ = -1;
    drawn_.clear();
}

FrameRenderer::Drawn FrameRenderer::describe(const DrawItem& it, const QPainterPath& clip,
                                             const QRect& bounds) {
    Drawn d{
        it.key, it.character.get(), it.transform, it.cx, it.ratio, clip, it.cell, bounds, it.group,
        {}};
    if (it.group)
        for (const DrawItem& inner : it.group->items) d.inner.push_back(describe(inner, {}, {}));
    return d;
}

std::vector<FrameRenderer::Drawn> FrameRenderer::describe(const FrameSnapshot& snap,
                                                          const std::vector<QRect>& bounds) {
    std::vector<Drawn> out;
    out.reserve(snap.items.size());
    for (size_t i = 0; i < snap.items.size(); ++i) {
        const DrawItem& it = snap.items[i];
        out.push_back(
            describe(it, it.clip >= 0 ? snap.clips[static_cast<size_t>(it.clip)] : QPainterPath(),
                     bounds[i]));
    }
    return out;
}

bool FrameRenderer::sameLook(const DrawItem& a, const QPainterPath& clip, const QRect& bounds,
                             const Drawn& b) {
    if (a.key != b.key || a.character.get() != b.character || a.ratio != b.ratio ||
        !(a.cx == b.cx) || !sameTransform(a.transform, b.transform) || bounds != b.bounds ||
        !samePath(clip, b.clip) || !samePath(a.cell, b.cell))
        return false;
    if (!a.group || !b.group) return !a.group && !b.group;
    // Effects are shared and never changed once made: the same ones are the same object.
    const Effects &x = a.group->effects, &y = b.group->effects;
    if (x.filters != y.filters || x.blend != y.blend || x.cacheAsBitmap != y.cacheAsBitmap ||
        x.background != y.background || a.group->items.size() != b.inner.size())
        return false;
    for (size_t i = 0; i < b.inner.size(); ++i)
        if (!sameLook(a.group->items[i], {}, {}, b.inner[i])) return false;
    return true;
}

// The old and new bounds of every item that looks different, came, went or changed its
// place in the stacking order. The items are compared with the frame before as they are:
// what they look like is written down for the next frame while the tiles are drawn.
std::vector<QRect> FrameRenderer::changes(const FrameSnapshot& snap,
                                          const std::vector<QRect>& bounds) const {
    static const QPainterPath noClip;
    // Most items keep their place from one frame to the next: the old ones are looked up
    // by key only from the first that did not.
    std::unordered_map<uint64_t, size_t> old;
    bool indexed = false;
    constexpr size_t kNone = SIZE_MAX;
    auto oldPlace = [&](const DrawItem& d, size_t at) {
        // Key 0 is never matched: what is made afresh for each frame is always drawn again.
        if (!d.key) return kNone;
        if (at < drawn_.size() && drawn_[at].key == d.key) return at;
        if (!indexed) {
            old.reserve(drawn_.size());
            for (size_t i = 0; i < drawn_.size(); ++i)
                if (drawn_[i].key) old.emplace(drawn_[i].key, i);
            indexed = true;
        }
        auto it = old.find(d.key);
        return it == old.end() ? kNone : it->second;
    };
    std::vector<bool> kept(drawn_.size(), false);
    std::vector<QRect> out;
    size_t highest = 0;  // the highest old place of the items so far
    bool any = false;
    for (size_t i = 0; i < snap.items.size(); ++i) {
        const DrawItem& d = snap.items[i];
        const QRect& box = bounds[i];
        const size_t at = oldPlace(d, i);
        if (at == kNone) {
            if (!box.isEmpty()) out.push_back(box);
            continue;
        }
        const Drawn& was = drawn_[at];
        kept[at] = true;
        // An item now above one it was below shows different pixels where they overlap.
        const bool reordered = any && at < highest;
        highest = any ? std::max(highest, at) : at;
        any = true;
        const QPainterPath& clip = d.clip >= 0 ? snap.clips[static_cast<size_t>(d.clip)] : noClip;
        if (!reordered && sameLook(d, clip, box, was)) continue;
        if (!was.bounds.isEmpty()) out.push_back(was.bounds);
        if (!box.isEmpty()) out.push_back(box);
    }
    for (size_t i = 0; i < drawn_.size(); ++i)
        if (!kept[i] && !drawn_[i].bounds.isEmpty()) out.push_back(drawn_[i].bounds);
    return out;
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
    const std::vector<QRect> bounds = Stage::boundsOf(snap, size);
    const bool full = front_ < 0 || size != size_ || snap.background != background_ ||
                      quality != quality_ || snap.hasMovie != hasMovie_ ||
                      snap.frame.xMin != frame_.xMin || snap.frame.xMax != frame_.xMax ||
                      snap.frame.yMin != frame_.yMin || snap.frame.yMax != frame_.yMax;
    if (size != size_) tiles_ = Stage::tiles(size);
    // Per tile, the rows to draw again: a small change redraws the rows it covers across
    // the tile's width, which give the pixels of the whole tile there.
    std::vector<QRect> dirty(tiles_.size());
    if (full) dirty = tiles_;
    QRect box;
    if (full) {
        box = QRect(QPoint(0, 0), size);
    } else {
        for (const QRect& r : changes(snap, bounds))
            Stage::forTilesMeeting(size, r, [&](size_t t) {
                const QRect& tile = tiles_[t];
                const QRect rows = QRect(tile.left(), r.top(), tile.width(), r.height()) & tile;
                dirty[t] |= rows;
                box |= rows;
            });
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
    paint(snap, target, quality, bounds, dirty, crew, remember);
    front_ = next;
    if (changed) *changed = box;
    return target.image;
}

void FrameRenderer::paint(const FrameSnapshot& snap, Buffer& target, Quality quality,
                          const std::vector<QRect>& bounds, const std::vector<QRect>& dirty,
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
    // A tile's work, in pixels: its own rows', and those of every item over them, a few
    // more for each item's own set-up.
    std::vector<int64_t> work(tiles_.size(), 0);
    for (size_t t = 0; t < tiles_.size(); ++t)
        work[t] = int64_t{rows[t].width()} * rows[t].height();
    for (const QRect& b : bounds)
        Stage::forTilesMeeting(target.image.size(), b, [&](size_t t) {
            const QRect r = b & rows[t];
            if (!r.isEmpty()) work[t] += int64_t{r.width()} * r.height() + kItemWork;
        });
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
            Stage::paintTile(snap, view, quality, tiles_[t], bounds, rows[t]);
        },
        meanwhile);
}

}  // namespace swf
