#include "swf/linecaps.h"

#include <cmath>
#include <vector>

namespace swf {
namespace {

constexpr double kPi = 3.14159265358979323846;

// What lies beyond `end` of a run leaving it in direction `out` (a unit vector).
void addCap(QPainterPath& caps, LineCap cap, QPointF end, QPointF out, double half) {
    const QPointF normal(-out.y(), out.x());
    if (cap == LineCap::Square) {
        caps.addPolygon(QPolygonF({end + normal * half, end + normal * half + out * half,
                                   end - normal * half + out * half, end - normal * half}));
        caps.closeSubpath();
    } else if (cap == LineCap::Round) {
        // The outer half of the disk, from one side of the line round to the other.
        const double from = std::atan2(normal.y(), normal.x());
        const double turn = std::atan2(out.y(), out.x()) - from;
        const double sweep = std::remainder(turn, 2 * kPi) > 0 ? kPi : -kPi;
        QPolygonF half_disk;
        constexpr int kSteps = 32;
        for (int i = 0; i <= kSteps; ++i) {
            double a = from + sweep * i / kSteps;
            half_disk << end + QPointF(std::cos(a), std::sin(a)) * half;
        }
        caps.addPolygon(half_disk);
        caps.closeSubpath();
    }
}

QPointF unit(QPointF v) {
    double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF();
}

// One run's points in order (control points included: they give the end directions).
void capRun(QPainterPath& caps, const std::vector<QPointF>& pts, LineCap start, LineCap end,
            double half, bool noClose) {
    if (pts.size() < 2) return;
    if (!noClose && pts.front() == pts.back()) return;
    size_t i = 1;
    while (i < pts.size() && pts[i] == pts.front()) ++i;
    size_t j = pts.size() - 2;
    while (j > 0 && pts[j] == pts.back()) --j;
    if (i == pts.size() || pts[j] == pts.back()) return;  // a run of no length
    addCap(caps, start, pts.front(), unit(pts.front() - pts[i]), half);
    addCap(caps, end, pts.back(), unit(pts.back() - pts[j]), half);
}

}  // namespace

QPainterPath capShapes(const QPainterPath& path, LineCap start, LineCap end, double width,
                       bool noClose) {
    QPainterPath caps;
    caps.setFillRule(Qt::WindingFill);
    std::vector<QPointF> run;
    for (int k = 0; k < path.elementCount(); ++k) {
        QPainterPath::Element e = path.elementAt(k);
        if (e.isMoveTo()) {
            capRun(caps, run, start, end, width / 2, noClose);
            run.clear();
        }
        run.emplace_back(e.x, e.y);
    }
    capRun(caps, run, start, end, width / 2, noClose);
    return caps;
}

QPainterPath openLoops(const QPainterPath& path) {
    QPainterPath out = path;
    int start = 0;
    auto open = [&out](int first, int last) {
        if (last <= first) return;
        QPointF a(out.elementAt(first).x, out.elementAt(first).y);
        QPointF b(out.elementAt(last).x, out.elementAt(last).y);
        QPointF before(out.elementAt(last - 1).x, out.elementAt(last - 1).y);
        if (a != b || before == b) return;
        QPointF moved = b + unit(before - b) * 0.01;  // a hundredth of a twip
        out.setElementPositionAt(last, moved.x(), moved.y());
    };
    for (int k = 1; k < out.elementCount(); ++k) {
        if (out.elementAt(k).isMoveTo()) {
            open(start, k - 1);
            start = k;
        }
    }
    open(start, out.elementCount() - 1);
    return out;
}

}  // namespace swf
