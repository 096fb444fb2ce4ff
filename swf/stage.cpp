#include "swf/stage.h"

#include <QPainter>
#include <algorithm>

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
        if (const auto& d = obj.sprite->drawing()) out.addPath(world.map(d->outline(0)));
        for (auto& [depth, child] : obj.sprite->displayList()) {
            if (child.p.clipDepth > 0 || !child.p.visible) continue;
            out.addPath(outlineOf(child, toQt(child.p.matrix) * world));
        }
        return out;
    }
    if (!obj.character) return out;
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
        // What scripts drew on the timeline lies under its display list.
        if (tl.drawing())
            out_.items.push_back({tl.drawing(), parentWorld, parentCx, 0, parentClip});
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
            if (obj.sprite && obj.sprite->isMask()) continue;  // shows only through what it masks
            if (obj.sprite && obj.sprite->mask() && out_.clips.size() < kMaxClips)
                clip = intersect(clip, maskOutline(*obj.sprite->mask()));
            if (obj.sprite)
                visit(*obj.sprite, world, cx, clip);
            else if (obj.character)
                out_.items.push_back({obj.character, world, cx, obj.p.ratio, clip});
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

void Stage::paint(const FrameSnapshot& snap, QImage& target, Quality quality) {
    if (target.isNull()) return;
    QPainter p(&target);
    p.fillRect(target.rect(), snap.background);
    double fw = snap.frame.width(), fh = snap.frame.height();
    if (!snap.hasMovie || fw <= 0 || fh <= 0) return;
    QTransform base = QTransform::fromTranslate(-snap.frame.xMin, -snap.frame.yMin) *
                      QTransform::fromScale(target.width() / fw, target.height() / fh);
    DrawOptions opt;
    opt.quality = quality;
    int clip = -1;
    for (const DrawItem& item : snap.items) {
        if (item.clip != clip) {
            clip = item.clip;
            if (clip < 0) {
                p.setClipping(false);
            } else {
                p.setTransform(base);
                p.setClipPath(snap.clips[static_cast<size_t>(clip)]);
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
