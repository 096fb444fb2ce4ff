#include "swf/stage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

#include "swf/filters.h"
#include "swf/layerpaint.h"
#include "swf/renderpool.h"
#include "swf/solidrect.h"
#include "swf/sprite.h"
#include "swf/timeline.h"

namespace swf {
namespace {

QTransform toQt(const Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

int16_t clamp16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

QPainterPath characterOutline(const DisplayObject& obj) {
    QPainterPath path = obj.character->outline(obj.p.ratio);
    if (path.isEmpty()) {
        Rect b = obj.character->bounds();
        if (b.width() > 0 && b.height() > 0) path.addRect(b.xMin, b.yMin, b.width(), b.height());
    }
    return path;
}

// The area an object covers in stage twips: a sprite's is that of everything on it. `take`,
// when given, is asked for each character's path elements, and a character it refuses is
// left out.
QPainterPath outlineOf(const DisplayObject& obj, const QTransform& world,
                       const std::function<bool(size_t)>& take = {}) {
    QPainterPath out;
    if (obj.sprite) {
        if (const auto& d = obj.sprite->drawing()) out.addPath(world.map(d->outline(0)));
        for (auto& [depth, child] : obj.sprite->displayList()) {
            if (child.p.clipDepth > 0 || !child.p.visible) continue;
            out.addPath(outlineOf(child, toQt(child.p.matrix) * world, take));
        }
        return out;
    }
    if (!obj.character || (take && !take(obj.character->pathElements()))) return out;
    return world.map(characterOutline(obj));
}

// Where a timeline lies on the stage: its placements up to the root.
QTransform stageTransform(const Timeline& t) {
    QTransform m;
    std::shared_ptr<Timeline> at;
    const Timeline* cur = &t;
    for (int i = 0; cur && i <= kMaxNesting + 1; ++i) {
        if (const Placement* p = cur->placement()) m = m * toQt(p->matrix);
        at = cur->parent();
        cur = at.get();
    }
    return m;
}

// The area a clip set as another's mask by a script covers, in stage twips.
QPainterPath maskOutline(const Timeline& mask) {
    QTransform world = stageTransform(mask);
    QPainterPath out;
    if (const auto& d = mask.drawing()) out.addPath(world.map(d->outline(0)));
    for (auto& [depth, child] : mask.displayList()) {
        if (child.p.clipDepth > 0 || !child.p.visible) continue;
        out.addPath(outlineOf(child, toQt(child.p.matrix) * world));
    }
    return out;
}

// One axis of a nine-slice grid: the source edges (bounds, grid, grid, bounds) and where they
// go once scaled by `scale`, the parts outside the grid kept at their size (shrunk alike when
// the whole is smaller than both).
struct NineSlice {
    double from[4], to[4];
    NineSlice(double lo, double g0, double g1, double hi, double scale) {
        g0 = std::clamp(g0, lo, hi);
        g1 = std::clamp(g1, g0, hi);
        double total = (hi - lo) * scale, a = g0 - lo, c = hi - g1;
        if (a + c > total && a + c > 0) {
            double k = total / (a + c);
            a *= k;
            c *= k;
        }
        double start = lo * scale;
        from[0] = lo, from[1] = g0, from[2] = g1, from[3] = hi;
        to[0] = start, to[1] = start + a, to[2] = start + total - c, to[3] = start + total;
    }
    // Scale of part i; -1 when the source part is empty.
    double stretch(int i) const {
        double w = from[i + 1] - from[i];
        return w <= 0 ? -1 : (to[i + 1] - to[i]) / w;
    }
};

constexpr size_t kMaxOpenClips = 64;  // clip layers open at once in one timeline
constexpr size_t kMaxClips = 1024;    // clip paths in one frame

struct ActiveClip {
    uint16_t clipDepth;
    QPainterPath own;  // stage twips
    int index;         // clip of everything up to and including this layer
};

class Collector {
  public:
    explicit Collector(FrameSnapshot& out) : out_(out) {}

    void visit(const Timeline& tl, const QTransform& parentWorld, const ColorTransform& parentCx,
               int parentClip, std::vector<DrawItem>& items) {
        std::vector<ActiveClip> active;
        // What scripts drew on the timeline lies under its display list.
        if (tl.drawing())
            items.push_back(
                {tl.drawing(), parentWorld, parentCx, 0, parentClip, nullptr, {}, tl.drawingKey()});
        for (auto& [depth, obj] : tl.displayList()) {
            size_t before = active.size();
            std::erase_if(active, [d = depth](const ActiveClip& c) { return c.clipDepth < d; });
            if (active.size() != before) recombine(active, parentClip);
            int clip = active.empty() ? parentClip : active.back().index;
            QTransform world = toQt(obj.p.matrix) * parentWorld;
            if (obj.p.clipDepth > 0) {
                // Masks are few in real movies; a hostile one with thousands open at once
                // would make every depth and every clip path cost more. The excess ones
                // mask nothing.
                if (active.size() >= kMaxOpenClips || out_.clips.size() >= kMaxClips) continue;
                ActiveClip c{obj.p.clipDepth,
                             outlineOf(obj, world, [this](size_t n) { return spend(n); }), -1};
                c.index = intersect(clip, c.own);
                active.push_back(std::move(c));
                continue;
            }
            if (!obj.p.visible) continue;
            ColorTransform cx = compose(parentCx, obj.p.cx);
            if (obj.sprite && obj.sprite->isMask()) continue;  // shows only through what it masks
            if (obj.sprite && obj.sprite->mask() && out_.clips.size() < kMaxClips)
                clip = intersect(clip, maskOutline(*obj.sprite->mask()));
            if (obj.p.effects.needsLayer())
                layered(obj, world, cx, clip, items);
            else
                object(obj, world, cx, clip, items);
        }
    }

  private:
    void object(const DisplayObject& obj, const QTransform& world, const ColorTransform& cx,
                int clip, std::vector<DrawItem>& items) {
        if (obj.p.effects.background) background(obj, world, cx, clip, items);
        // Most objects are shapes: only a sprite is asked for its grid.
        const auto* sprite =
            obj.sprite ? dynamic_cast<const Sprite*>(obj.character.get()) : nullptr;
        if (sprite && sprite->scalingGrid())
            sliced(obj, *sprite->scalingGrid(), world, cx, clip, items);
        else if (obj.sprite)
            visit(*obj.sprite, world, cx, clip, items);
        else if (obj.character && spend(obj.character->pathElements()))
            items.push_back({obj.character, world, cx, obj.p.ratio, clip, nullptr, {}, obj.key});
    }

    // An object with filters or a blend mode: its items go into a group of their own, with
    // colour transforms from the group down; the group's own applies to its layer.
    void layered(const DisplayObject& obj, const QTransform& world, const ColorTransform& cx,
                 int clip, std::vector<DrawItem>& items) {
        auto group = std::make_shared<DrawGroup>();
        group->effects = obj.p.effects;
        object(obj, world, ColorTransform{}, -1, group->items);
        if (group->items.empty()) return;
        for (const DrawItem& item : group->items) group->bounds |= drawnBounds(item);
        items.push_back({nullptr, world, cx, 0, clip, std::move(group), {}, obj.key});
    }

    // A sprite with a scaling grid: its scale is taken out of its transform and given to the
    // grid's centre alone, each of the nine cells drawn under its own stretch and cut to it.
    void sliced(const DisplayObject& obj, const Rect& grid, const QTransform& world,
                const ColorTransform& cx, int clip, std::vector<DrawItem>& items) {
        QRectF b = outlineOf(obj, QTransform()).boundingRect();
        const double sx = std::hypot(world.m11(), world.m12());
        const double sy = std::hypot(world.m21(), world.m22());
        if (b.isEmpty() || sx <= 0 || sy <= 0) {
            visit(*obj.sprite, world, cx, clip, items);
            return;
        }
        const QTransform rest = QTransform::fromScale(1 / sx, 1 / sy) * world;
        const NineSlice xs(b.left(), grid.xMin, grid.xMax, b.right(), sx);
        const NineSlice ys(b.top(), grid.yMin, grid.yMax, b.bottom(), sy);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const double kx = xs.stretch(col), ky = ys.stretch(row);
                if (kx < 0 || ky < 0) continue;  // an empty part of the source
                QTransform cell(kx, 0, 0, ky, xs.to[col] - xs.from[col] * kx,
                                ys.to[row] - ys.from[row] * ky);
                QPainterPath area;
                area.addRect(QRectF(QPointF(xs.to[col], ys.to[row]),
                                    QPointF(xs.to[col + 1], ys.to[row + 1])));
                area = rest.map(area);
                size_t first = items.size();
                visit(*obj.sprite, cell * rest, cx, clip, items);
                for (size_t i = first; i < items.size(); ++i)
                    items[i].cell =
                        items[i].cell.isEmpty() ? area : items[i].cell.intersected(area);
            }
        }
    }

    // The opaque background of a cached object: its bounds filled under it.
    void background(const DisplayObject& obj, const QTransform& world, const ColorTransform& cx,
                    int clip, std::vector<DrawItem>& items) {
        QRectF area = outlineOf(obj, world).boundingRect();
        if (area.isEmpty()) return;
        auto rect = std::make_shared<SolidRect>(area, *obj.p.effects.background);
        items.push_back({std::move(rect), QTransform(), cx, 0, clip, nullptr});
    }

    int intersect(int base, const QPainterPath& path) {
        if (out_.clips.size() >= kMaxClips) return base;
        out_.clips.push_back(base < 0 ? path
                                      : out_.clips[static_cast<size_t>(base)].intersected(path));
        return static_cast<int>(out_.clips.size()) - 1;
    }

    // A clip layer that ended below others still open: rebuild the others' combined clips.
    void recombine(std::vector<ActiveClip>& active, int parentClip) {
        int base = parentClip;
        for (ActiveClip& c : active) {
            c.index = intersect(base, c.own);
            base = c.index;
        }
    }

    // Takes n path elements from the frame's budget; false (and the snapshot marked) when
    // they do not fit.
    bool spend(size_t n) {
        if (n > Stage::kFramePathElements - elements_) {
            out_.pathsCut = true;
            return false;
        }
        elements_ += n;
        return true;
    }

    FrameSnapshot& out_;
    size_t elements_ = 0;
};

}  // namespace

ColorTransform compose(const ColorTransform& p, const ColorTransform& c) {
    ColorTransform r;
    r.rMul = clamp16(p.rMul * c.rMul / 256);
    r.gMul = clamp16(p.gMul * c.gMul / 256);
    r.bMul = clamp16(p.bMul * c.bMul / 256);
    r.aMul = clamp16(p.aMul * c.aMul / 256);
    r.rAdd = clamp16(c.rAdd * p.rMul / 256 + p.rAdd);
    r.gAdd = clamp16(c.gAdd * p.gMul / 256 + p.gAdd);
    r.bAdd = clamp16(c.bAdd * p.bMul / 256 + p.bAdd);
    r.aAdd = clamp16(c.aAdd * p.aMul / 256 + p.aAdd);
    return r;
}

void Stage::collect(const Timeline& root, FrameSnapshot& out) {
    // Items are copied when their list grows (a path has no cheap move): most movies draw
    // about one item for each object on the root.
    out.items.reserve(out.items.size() + root.displayList().size() + 1);
    Collector(out).visit(root, QTransform(), ColorTransform{}, -1, out.items);
}

QRectF drawnBounds(const DrawItem& item, double pixel) {
    if (item.group) {
        QRectF inner;
        for (const DrawItem& i : item.group->items) inner |= drawnBounds(i, pixel);
        const Effects& e = item.group->effects;
        if (!e.hasFilters()) return inner;
        // Reach in movie pixels, a pixel more for rounding at other scales.
        FilterReach r = filterReach(*e.filters, 1, 1);
        double gx = (r.x + 1) * kTwipsPerPixel, gy = (r.y + 1) * kTwipsPerPixel;
        return inner.adjusted(-gx, -gy, gx, gy);
    }
    if (!item.character) return {};
    const Extent e = item.character->extent(item.ratio);
    if (e.box.isNull()) return {};
    const QTransform& t = item.transform;
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    // Two pixels more for the antialiased edge and smoothed bitmaps' blending.
    const double grow = e.twips * scale + (e.pixels + 2) * pixel;
    return t.mapRect(e.box).adjusted(-grow, -grow, grow, grow);
}

QTransform Stage::toDevice(const FrameSnapshot& snap, QSize size) {
    const double fw = snap.frame.width(), fh = snap.frame.height();
    if (fw <= 0 || fh <= 0) return {};
    return QTransform::fromTranslate(-snap.frame.xMin, -snap.frame.yMin) *
           QTransform::fromScale(size.width() / fw, size.height() / fh);
}

std::vector<QRect> Stage::tiles(QSize size) {
    std::vector<QRect> out;
    for (int y = 0; y < size.height(); y += kTileHeight)
        for (int x = 0; x < size.width(); x += kTileWidth)
            out.emplace_back(x, y, std::min(kTileWidth, size.width() - x),
                             std::min(kTileHeight, size.height() - y));
    return out;
}

DeviceBounds::DeviceBounds(const FrameSnapshot& snap, QSize size)
    : snap_(snap),
      device_(Stage::toDevice(snap, size)),
      // The larger side, so the growth never falls short.
      pixel_(std::max(size.width() > 0 ? snap.frame.width() / double(size.width()) : 0,
                      size.height() > 0 ? snap.frame.height() / double(size.height()) : 0)) {}

QRect DeviceBounds::of(const DrawItem& item) const {
    // Far off the stage a box is cut to what an int holds; no image is that large.
    constexpr double kLimit = 1 << 28;
    constexpr QRectF limit(-kLimit, -kLimit, 2 * kLimit, 2 * kLimit);
    QRectF box = drawnBounds(item, pixel_);
    if (item.clip >= 0 && !item.group)
        box &= snap_.clips[static_cast<size_t>(item.clip)].controlPointRect().adjusted(
            -2 * pixel_, -2 * pixel_, 2 * pixel_, 2 * pixel_);
    box = device_.mapRect(box) & limit;
    return box.isEmpty() ? QRect() : box.toAlignedRect();
}

std::vector<QRect> Stage::boundsOf(const FrameSnapshot& snap, QSize size) {
    const DeviceBounds device(snap, size);
    std::vector<QRect> out;
    out.reserve(snap.items.size());
    for (const DrawItem& item : snap.items) out.push_back(device.of(item));
    return out;
}

void Stage::paint(const FrameSnapshot& snap, QImage& target, Quality quality, const QRect& area) {
    if (target.isNull()) return;
    const QRect wanted = area.isNull() ? target.rect() : area & target.rect();
    if (wanted.isEmpty()) return;
    const std::vector<QRect> bounds = boundsOf(snap, target.size());
    // On one thread of the render pool, as the renderer draws: there Qt does not split
    // fills over threads of its own, which would start some spans elsewhere.
    static const RenderPool oneThread(1);
    oneThread.run(1, [&](int) {
        for (const QRect& tile : tiles(target.size()))
            if (tile.intersects(wanted)) paintTile(snap, target, quality, tile, bounds);
    });
}

// The part of `tile` drawn for a change in `rows`: from the tile's top, so the device keeps
// the tile's corner as its origin and every position drawn (every rounding with it) is the
// whole tile's; and down to the lowest row of every item drawn there, so no item meets the
// part's lower edge where it would not meet the tile's: Qt draws a hairline that the
// device's lower edge cuts with other pixels than one it does not.
QRect Stage::rowsToDraw(const QRect& tile, const QRect& rows, const std::vector<QRect>& bounds) {
    int bottom = std::min(rows.bottom(), tile.bottom());
    for (bool grown = true; grown && bottom < tile.bottom();) {
        grown = false;
        const QRect part(tile.left(), tile.top(), tile.width(), bottom + 1 - tile.top());
        for (const QRect& b : bounds)
            if (b.bottom() > bottom && b.intersects(part)) {
                bottom = std::min(b.bottom(), tile.bottom());
                grown = true;
            }
    }
    return QRect(tile.left(), tile.top(), tile.width(), bottom + 1 - tile.top());
}

void Stage::paintTile(const FrameSnapshot& snap, QImage& target, Quality quality, const QRect& tile,
                      const std::vector<QRect>& bounds, const QRect& rows) {
    const QRect own = (rows.isNull() ? tile : rowsToDraw(tile, rows, bounds)) & target.rect();
    if (own.isEmpty()) return;
    // The tile's painter works on the tile's pixels alone: Qt rasterises a path over the
    // whole of its device and only then cuts the spans to the clip, so on the whole frame
    // an object crossing several tiles would be rasterised whole for each of them.
    // (Formats of less than a byte a pixel are drawn whole, under the tile's clip.)
    const bool alone = target.depth() % 8 == 0;
    const QPoint origin = alone ? own.topLeft() : QPoint();
    QImage view;
    if (alone)
        view =
            QImage(target.bits() + own.y() * target.bytesPerLine() + own.x() * (target.depth() / 8),
                   own.width(), own.height(), target.bytesPerLine(), target.format());
    QImage& device = alone ? view : target;
    const QRect area = own.translated(-origin);
    QPainter p(&device);
    p.fillRect(area, snap.background);
    double fw = snap.frame.width(), fh = snap.frame.height();
    if (!snap.hasMovie || fw <= 0 || fh <= 0) return;
    PaintContext ctx;
    ctx.scaleX = target.width() / fw * kTwipsPerPixel;
    ctx.scaleY = target.height() / fh * kTwipsPerPixel;
    ctx.frameBase = toDevice(snap, target.size());
    ctx.base = ctx.frameBase * QTransform::fromTranslate(-origin.x(), -origin.y());
    ctx.origin = origin;
    ctx.area = area;
    ctx.opt.quality = quality;
    ctx.clips = &snap.clips;
    // The whole frame's allowance even for a tile: a tile's layers reach past it, and must
    // not run out where the whole frame would not.
    int64_t budget = int64_t{target.width()} * target.height() * kFilterSweepsPerFrame;
    ctx.filterBudget = &budget;
    ctx.bounds = &bounds;
    ctx.layers = snap.layers.get();
    ctx.frame = target.rect();
    paintItems(p, snap.items, ctx);
}

}  // namespace swf
