#include "swf/shapegeometry.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>

namespace swf {
namespace {

uint64_t key(Point32 p) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y);
}

Point32 refStart(const std::vector<Edge>& edges, uint32_t ref) {
    const Edge& e = edges[ref >> 1];
    return (ref & 1) ? e.to : e.from;
}
Point32 refEnd(const std::vector<Edge>& edges, uint32_t ref) {
    const Edge& e = edges[ref >> 1];
    return (ref & 1) ? e.from : e.to;
}

// Joins the edges of one fill into contours: from each unused edge, follow an unused edge
// that starts where the last one ended until the contour closes or nothing continues it.
std::vector<std::vector<uint32_t>> link(const std::vector<Edge>& edges,
                                        const std::vector<uint32_t>& refs) {
    std::unordered_map<uint64_t, std::vector<size_t>> byStart;
    for (size_t i = 0; i < refs.size(); ++i) byStart[key(refStart(edges, refs[i]))].push_back(i);
    std::unordered_map<uint64_t, size_t> cursor;
    std::vector<bool> used(refs.size(), false);
    std::vector<std::vector<uint32_t>> contours;
    for (size_t i = 0; i < refs.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        std::vector<uint32_t> contour{refs[i]};
        Point32 first = refStart(edges, refs[i]);
        Point32 at = refEnd(edges, refs[i]);
        while (!(at == first)) {
            auto it = byStart.find(key(at));
            if (it == byStart.end()) break;
            size_t& c = cursor[key(at)];
            while (c < it->second.size() && used[it->second[c]]) ++c;
            if (c == it->second.size()) break;
            size_t next = it->second[c];
            used[next] = true;
            contour.push_back(refs[next]);
            at = refEnd(edges, refs[next]);
        }
        contours.push_back(std::move(contour));
    }
    return contours;
}

// Collects edges per style while the records are walked.
class Collector {
  public:
    Collector() { layers_.emplace_back(); }
    void newLayer() {
        layers_.emplace_back();
        fill0_ = fill1_ = line_ = 0;
    }
    void styles(const ShapeRecord& r) {
        if (r.newStyles) newLayer();
        if (r.hasFill0) fill0_ = r.fill0;
        if (r.hasFill1) fill1_ = r.fill1;
        if (r.hasLine) line_ = r.line;
    }
    void add(uint32_t index) {
        Pending& l = layers_.back();
        if (fill0_) l.fills[fill0_ - 1].push_back(index << 1 | 1);
        if (fill1_) l.fills[fill1_ - 1].push_back(index << 1);
        if (line_) l.lines[line_ - 1].push_back(index << 1);
    }
    void finish(ShapeGeometry& g) const {
        for (const Pending& p : layers_) {
            ShapeLayer layer;
            for (const auto& [style, refs] : p.fills)
                layer.fills.push_back({style, link(g.edges, refs)});
            for (const auto& [style, refs] : p.lines) layer.lines.push_back({style, {refs}});
            g.layers.push_back(std::move(layer));
        }
    }

  private:
    struct Pending {
        std::map<uint32_t, std::vector<uint32_t>> fills, lines;
    };
    std::vector<Pending> layers_;
    uint32_t fill0_ = 0, fill1_ = 0, line_ = 0;
};

// Coordinates saturate instead of overflowing on hostile data.
Point32 offset(Point32 p, int32_t dx, int32_t dy) {
    auto sat = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {sat(int64_t{p.x} + dx), sat(int64_t{p.y} + dy)};
}

Edge makeEdge(Point32& pen, const ShapeRecord& r) {
    Edge e;
    e.from = pen;
    if (r.kind == ShapeRecord::Kind::Curve) {
        e.curve = true;
        e.ctrl = offset(pen, r.cdx, r.cdy);
        e.to = offset(e.ctrl, r.dx, r.dy);
    } else {
        e.to = offset(pen, r.dx, r.dy);
        e.ctrl = offset(pen, r.dx / 2, r.dy / 2);
    }
    pen = e.to;
    return e;
}

QPointF mix(Point32 a, Point32 b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Appends one edge (in its drawing direction) at morph position t.
void appendEdge(QPainterPath& path, const ShapeGeometry& g, uint32_t ref, double t) {
    size_t i = ref >> 1;
    const Edge& a = g.edges[i];
    const Edge& b = g.endEdges.empty() ? a : g.endEdges[i];
    bool back = ref & 1;
    QPointF to = back ? mix(a.from, b.from, t) : mix(a.to, b.to, t);
    if (a.curve || b.curve) {
        path.quadTo(mix(a.ctrl, b.ctrl, t), to);
    } else {
        path.lineTo(to);
    }
}

QPainterPath buildPath(const ShapeGeometry& g, const StyledEdges& s, double t, bool closeFills,
                       bool closeLoops) {
    QPainterPath path;
    if (g.endEdges.empty()) t = 0;
    for (const auto& contour : s.contours) {
        bool open = false;
        Point32 subStart{}, at{};
        for (uint32_t ref : contour) {
            Point32 from = refStart(g.edges, ref);
            if (!open || !(from == at)) {
                if (open && closeLoops && at == subStart) path.closeSubpath();
                const Edge& a = g.edges[ref >> 1];
                const Edge& b = g.endEdges.empty() ? a : g.endEdges[ref >> 1];
                path.moveTo((ref & 1) ? mix(a.to, b.to, t) : mix(a.from, b.from, t));
                subStart = from;
                open = true;
            }
            appendEdge(path, g, ref, t);
            at = refEnd(g.edges, ref);
        }
        if (open && (closeFills || (closeLoops && at == subStart))) path.closeSubpath();
    }
    return path;
}

}  // namespace

ShapeGeometry geometryFromRecords(const std::vector<ShapeRecord>& records) {
    ShapeGeometry g;
    Collector c;
    Point32 pen;
    for (const ShapeRecord& r : records) {
        if (r.kind == ShapeRecord::Kind::StyleChange) {
            c.styles(r);
            if (r.hasMove) pen = {r.moveX, r.moveY};
            continue;
        }
        g.edges.push_back(makeEdge(pen, r));
        c.add(static_cast<uint32_t>(g.edges.size() - 1));
    }
    c.finish(g);
    return g;
}

ShapeGeometry morphGeometry(const std::vector<ShapeRecord>& start,
                            const std::vector<ShapeRecord>& end) {
    ShapeGeometry g;
    Collector c;
    Point32 pen, endPen;
    size_t j = 0;
    for (const ShapeRecord& r : start) {
        if (r.kind == ShapeRecord::Kind::StyleChange) {
            c.styles(r);
            if (r.hasMove) pen = {r.moveX, r.moveY};
            if (j < end.size() && end[j].kind == ShapeRecord::Kind::StyleChange) {
                if (end[j].hasMove) endPen = {end[j].moveX, end[j].moveY};
                ++j;
            } else if (r.hasMove) {
                endPen = pen;
            }
            continue;
        }
        while (j < end.size() && end[j].kind == ShapeRecord::Kind::StyleChange) {
            if (end[j].hasMove) endPen = {end[j].moveX, end[j].moveY};
            ++j;
        }
        Edge a = makeEdge(pen, r);
        Edge b;
        if (j < end.size()) {
            b = makeEdge(endPen, end[j++]);
        } else {
            b = a;  // the end shape ran out of edges: this one does not move
            endPen = b.to;
        }
        g.edges.push_back(a);
        g.endEdges.push_back(b);
        c.add(static_cast<uint32_t>(g.edges.size() - 1));
    }
    c.finish(g);
    return g;
}

QPainterPath fillPath(const ShapeGeometry& g, const StyledEdges& s, double t) {
    QPainterPath p = buildPath(g, s, t, true, false);
    p.setFillRule(Qt::OddEvenFill);
    return p;
}

QPainterPath linePath(const ShapeGeometry& g, const StyledEdges& s, double t, bool closeLoops) {
    return buildPath(g, s, t, false, closeLoops);
}

void settlePath(const QPainterPath& path) {
    path.boundingRect();
    path.controlPointRect();
    if (path.isEmpty()) return;
    // Qt builds a path's drawing form the first time a painter uses it: do that here, on one
    // thread, off the image, so the threads drawing bands only read it.
    thread_local QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    p.setClipRect(QRect(0, 0, 1, 1));
    p.fillPath(path, Qt::black);
}

}  // namespace swf
