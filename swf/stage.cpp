#include "swf/stage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "swf/renderpool.h"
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

// The area an object covers in stage twips: a sprite's is that of everything on it.
QPainterPath outlineOf(const DisplayObject& obj, const QTransform& world) {
    QPainterPath out;
    if (obj.sprite) {
        for (auto& [depth, child] : obj.sprite->displayList()) {
            if (child.p.clipDepth > 0 || !child.p.visible) continue;
            out.addPath(outlineOf(child, toQt(child.p.matrix) * world));
        }
        return out;
    }
    if (!obj.character) return out;
    return world.map(characterOutline(obj));
}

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
               int parentClip) {
        std::vector<ActiveClip> active;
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
                ActiveClip c{obj.p.clipDepth, outlineOf(obj, world), -1};
                c.index = intersect(clip, c.own);
                active.push_back(std::move(c));
                continue;
            }
            if (!obj.p.visible) continue;
            ColorTransform cx = compose(parentCx, obj.p.cx);
            if (obj.sprite)
                visit(*obj.sprite, world, cx, clip);
            else if (obj.character)
                out_.items.push_back(
                    {obj.key, obj.version, obj.character, world, cx, obj.p.ratio, clip});
        }
    }

  private:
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

    FrameSnapshot& out_;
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
    Collector(out).visit(root, QTransform(), ColorTransform{}, -1);
}

QTransform Stage::toDevice(const FrameSnapshot& snap, QSize size) {
    const double fw = snap.frame.width(), fh = snap.frame.height();
    if (fw <= 0 || fh <= 0) return {};
    return QTransform::fromTranslate(-snap.frame.xMin, -snap.frame.yMin) *
           QTransform::fromScale(size.width() / fw, size.height() / fh);
}

QRect drawnBounds(const DrawItem& item, const QTransform& toDevice, const FrameSnapshot& snap) {
    if (!item.character) return {};
    const Extent e = item.character->extent(item.ratio);
    if (e.box.isNull()) return {};
    const QTransform t = item.transform * toDevice;
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    // Two pixels more for the antialiased edge and smoothed bitmaps' blending.
    const double grow = e.twips * scale + e.pixels + 2;
    QRectF box = t.mapRect(e.box).adjusted(-grow, -grow, grow, grow);
    if (item.clip >= 0) {
        const QRectF clip =
            toDevice.mapRect(snap.clips[static_cast<size_t>(item.clip)].controlPointRect());
        box = box.intersected(clip.adjusted(-2, -2, 2, 2));
    }
    // Far off the stage a box is cut to what an int holds; no image is that large.
    constexpr double kLimit = 1 << 28;
    box = box.intersected(QRectF(-kLimit, -kLimit, 2 * kLimit, 2 * kLimit));
    if (box.isEmpty()) return {};
    return box.toAlignedRect();
}

namespace {

// Tiles this size cut the frame: large enough that an object seldom spans many, small
// enough that a moving one redraws little and the threads share the work evenly.
constexpr int kTileWidth = 256, kTileHeight = 64;

}  // namespace

std::vector<QRect> Stage::tiles(QSize size) {
    std::vector<QRect> out;
    for (int y = 0; y < size.height(); y += kTileHeight)
        for (int x = 0; x < size.width(); x += kTileWidth)
            out.emplace_back(x, y, std::min(kTileWidth, size.width() - x),
                             std::min(kTileHeight, size.height() - y));
    return out;
}

std::vector<QRect> Stage::boundsOf(const FrameSnapshot& snap, QSize size) {
    const QTransform device = toDevice(snap, size);
    std::vector<QRect> out;
    out.reserve(snap.items.size());
    for (const DrawItem& item : snap.items) out.push_back(drawnBounds(item, device, snap));
    return out;
}

void Stage::paint(const FrameSnapshot& snap, QImage& target, Quality quality) {
    if (target.isNull()) return;
    const std::vector<QRect> bounds = boundsOf(snap, target.size());
    // On one thread of the render pool, as the renderer draws: there Qt does not split
    // fills over threads of its own, which would start some spans elsewhere.
    static const RenderPool oneThread(1);
    oneThread.run(1, [&](int) {
        for (const QRect& tile : tiles(target.size()))
            paintTile(snap, target, quality, tile, bounds);
    });
}

void Stage::paintTile(const FrameSnapshot& snap, QImage& target, Quality quality, const QRect& tile,
                      const std::vector<QRect>& bounds) {
    QPainter p(&target);
    p.setClipRect(tile);
    p.fillRect(tile, snap.background);
    if (!snap.hasMovie || snap.frame.width() <= 0 || snap.frame.height() <= 0) return;
    const QTransform base = toDevice(snap, target.size());
    DrawOptions opt;
    opt.quality = quality;
    int clip = -1;
    for (size_t i = 0; i < snap.items.size(); ++i) {
        const DrawItem& item = snap.items[i];
        if (!tile.intersects(bounds[i])) continue;
        if (item.clip != clip) {
            clip = item.clip;
            p.resetTransform();
            p.setClipRect(tile);
            if (clip >= 0) {
                p.setTransform(base);
                p.setClipPath(snap.clips[static_cast<size_t>(clip)], Qt::IntersectClip);
            }
        }
        p.save();
        p.setRenderHint(QPainter::Antialiasing, quality != Quality::Low);
        p.setRenderHint(QPainter::SmoothPixmapTransform, quality == Quality::High);
        p.setTransform(item.transform * base);
        item.character->draw(p, item.cx, item.ratio, opt);
        p.restore();
    }
}

}  // namespace swf
