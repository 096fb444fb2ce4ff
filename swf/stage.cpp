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
            else if (obj.character && spend(obj.character->pathElements()))
                out_.items.push_back({obj.character, world, cx, obj.p.ratio, clip});
        }
    }

  private:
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
        if (!obj.character || !spend(obj.character->pathElements())) return out;
        return world.map(characterOutline(obj));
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
