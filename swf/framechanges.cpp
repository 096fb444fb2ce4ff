#include "swf/framechanges.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <unordered_map>

namespace swf {
namespace {

// What drawing a tile costs, in pixels drawn: each item's set-up (paths mapped, brushes
// made, the rasteriser started) is worth about this many.
constexpr int64_t kItemWork = 256;

int64_t area(const QRect& r) {
    return int64_t{r.width()} * r.height();
}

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

DrawnItem describe(const DrawItem& it, const QPainterPath& clip, const QRect& bounds) {
    DrawnItem d{
        it.key, it.character.get(), it.transform, it.cx, it.ratio, clip, it.cell, bounds, it.group,
        {}};
    if (it.group)
        for (const DrawItem& inner : it.group->items) d.inner.push_back(describe(inner, {}, {}));
    return d;
}

// Whether `a`, under `clip` and drawn over `bounds`, looks as `b` did.
bool sameLook(const DrawItem& a, const QPainterPath& clip, const QRect& bounds,
              const DrawnItem& b) {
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

// Calls f(t, part) for each tile t (Stage::tiles(size)[t]) that `box` meets, with the part
// of the box inside it: in plain integers, since a frame's items meet thousands of tiles.
template <class F>
void forTileParts(QSize size, const QRect& box, F&& f) {
    constexpr int w = Stage::kTileWidth, h = Stage::kTileHeight;
    const int left = std::max(box.left(), 0), right = std::min(box.right(), size.width() - 1);
    const int top = std::max(box.top(), 0), bottom = std::min(box.bottom(), size.height() - 1);
    if (box.isEmpty() || left > right || top > bottom) return;
    const int columns = (size.width() + w - 1) / w;
    for (int row = top / h; row <= bottom / h; ++row) {
        const int y0 = std::max(top, row * h), y1 = std::min(bottom, row * h + h - 1);
        for (int col = left / w; col <= right / w; ++col) {
            const int x0 = std::max(left, col * w), x1 = std::min(right, col * w + w - 1);
            f(static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(col),
              QRect(QPoint(x0, y0), QPoint(x1, y1)));
        }
    }
}

const QPainterPath& clipOf(const FrameSnapshot& snap, const DrawItem& item) {
    static const QPainterPath none;
    return item.clip >= 0 ? snap.clips[static_cast<size_t>(item.clip)] : none;
}

}  // namespace

std::vector<DrawnItem> describe(const FrameSnapshot& snap, const std::vector<QRect>& bounds) {
    std::vector<DrawnItem> out;
    out.reserve(snap.items.size());
    for (size_t i = 0; i < snap.items.size(); ++i)
        out.push_back(describe(snap.items[i], clipOf(snap, snap.items[i]), bounds[i]));
    return out;
}

TileRows::TileRows(QSize size)
    : size_(size),
      columns_((size.width() + Stage::kTileWidth - 1) / Stage::kTileWidth),
      spans_(static_cast<size_t>(columns_) *
                 static_cast<size_t>((size.height() + Stage::kTileHeight - 1) / Stage::kTileHeight),
             {INT_MAX, INT_MIN}) {}

void TileRows::add(const QRect& box) {
    forTileParts(size_, box, [this](size_t t, const QRect& part) {
        spans_[t].first = std::min(spans_[t].first, part.top());
        spans_[t].second = std::max(spans_[t].second, part.bottom());
    });
}

void TileRows::add(const TileRows& other) {
    for (size_t i = 0; i < spans_.size() && i < other.spans_.size(); ++i) {
        spans_[i].first = std::min(spans_[i].first, other.spans_[i].first);
        spans_[i].second = std::max(spans_[i].second, other.spans_[i].second);
    }
}

QRect TileRows::rows(size_t t) const {
    if (t >= spans_.size() || spans_[t].first > spans_[t].second) return {};
    const int left = static_cast<int>(t % static_cast<size_t>(columns_)) * Stage::kTileWidth;
    return QRect(left, spans_[t].first, std::min(Stage::kTileWidth, size_.width() - left),
                 spans_[t].second - spans_[t].first + 1);
}

QRect TileRows::box() const {
    QRect out;
    for (size_t t = 0; t < spans_.size(); ++t) out |= rows(t);
    return out;
}

FrameChanges::FrameChanges(const FrameSnapshot& snap, QSize size, const std::vector<QRect>& tiles,
                           const std::vector<DrawnItem>* before, RenderPool::Crew& crew)
    : size_(size),
      tiles_(tiles),
      bounds_(snap.items.size()),
      places_(snap.items.size(), kElsewhere),
      changed_(size),
      wholeWork_(tiles.size(), 0) {
    survey(snap, before, crew);
    if (before) settle(snap, *before);
}

// Each item's bounds and its share of the tiles it meets; and, for one that kept its place,
// whether it looks as it did, marking its rows if not.
void FrameChanges::survey(const FrameSnapshot& snap, const std::vector<DrawnItem>* before,
                          RenderPool::Crew& crew) {
    // A path works out its bounds the first time it is asked, and the threads share the clips.
    for (const QPainterPath& clip : snap.clips) clip.controlPointRect();
    const DeviceBounds device(snap, size_);
    const size_t n = snap.items.size();
    std::mutex merging;
    // Runs of items short enough that threads coming up late still find some.
    constexpr size_t kRun = 32;
    crew.share(static_cast<int>((n + kRun - 1) / kRun), [&](int run) {
        TileRows changed(size_);
        std::vector<int64_t> work(tiles_.size(), 0);
        const size_t first = static_cast<size_t>(run) * kRun;
        for (size_t i = first; i < std::min(n, first + kRun); ++i) {
            const DrawItem& d = snap.items[i];
            const QRect b = device.of(d);
            bounds_[i] = b;
            forTileParts(size_, b,
                         [&](size_t t, const QRect& part) { work[t] += area(part) + kItemWork; });
            if (!before || i >= before->size() || !d.key || (*before)[i].key != d.key) continue;
            const DrawnItem& was = (*before)[i];
            if (sameLook(d, clipOf(snap, d), b, was)) {
                places_[i] = kSame;
                continue;
            }
            places_[i] = kChanged;
            changed.add(was.bounds);
            changed.add(b);
        }
        std::lock_guard lock(merging);
        changed_.add(changed);
        for (size_t t = 0; t < work.size(); ++t) wholeWork_[t] += work[t];
    });
}

void FrameChanges::settle(const FrameSnapshot& snap, const std::vector<DrawnItem>& before) {
    // Most items keep their place from one frame to the next: the old ones are looked up
    // by key only from the first that did not.
    std::unordered_map<uint64_t, size_t> old;
    bool indexed = false;
    constexpr size_t kNone = SIZE_MAX;
    auto oldPlace = [&](const DrawItem& d) {
        // Key 0 is never matched: what is made afresh for each frame is always drawn again.
        if (!d.key) return kNone;
        if (!indexed) {
            old.reserve(before.size());
            for (size_t i = 0; i < before.size(); ++i)
                if (before[i].key) old.emplace(before[i].key, i);
            indexed = true;
        }
        auto it = old.find(d.key);
        return it == old.end() ? kNone : it->second;
    };
    std::vector<bool> kept(before.size(), false);
    size_t highest = 0;  // the highest old place of the items so far
    bool any = false;
    for (size_t i = 0; i < snap.items.size(); ++i) {
        const QRect& box = bounds_[i];
        const size_t at = places_[i] == kElsewhere ? oldPlace(snap.items[i]) : i;
        if (at == kNone) {
            changed_.add(box);
            continue;
        }
        kept[at] = true;
        // An item now above one it was below shows different pixels where they overlap.
        const bool reordered = any && at < highest;
        highest = any ? std::max(highest, at) : at;
        any = true;
        if (places_[i] == kChanged) continue;  // marked by the survey
        if (!reordered && places_[i] == kSame) continue;
        if (!reordered && places_[i] == kElsewhere &&
            sameLook(snap.items[i], clipOf(snap, snap.items[i]), box, before[at]))
            continue;
        changed_.add(before[at].bounds);
        changed_.add(box);
    }
    for (size_t i = 0; i < before.size(); ++i)
        if (!kept[i]) changed_.add(before[i].bounds);
}

std::vector<int64_t> FrameChanges::work(const std::vector<QRect>& rows) const {
    std::vector<int64_t> out(rows.size(), 0);
    bool partial = false;
    for (size_t t = 0; t < rows.size(); ++t) {
        out[t] = area(rows[t]);
        if (t < tiles_.size() && rows[t] == tiles_[t])
            out[t] += wholeWork_[t];
        else if (!rows[t].isEmpty())
            partial = true;
    }
    if (!partial) return out;
    for (const QRect& b : bounds_)
        Stage::forTilesMeeting(size_, b, [&](size_t t) {
            if (rows[t] == tiles_[t]) return;
            const QRect r = b & rows[t];
            if (!r.isEmpty()) out[t] += area(r) + kItemWork;
        });
    return out;
}

}  // namespace swf
