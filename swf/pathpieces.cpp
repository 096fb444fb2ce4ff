#include "swf/pathpieces.h"

#include <QPainter>
#include <algorithm>
#include <span>

#include "swf/shapegeometry.h"

namespace swf {
namespace {

// A piece as the device sees it: every pixel it can touch.
struct Placed {
    QRect box;
    const QPainterPath* path;
};

int begin(const QRect& r, bool down) {
    return down ? r.top() : r.left();
}
int end(const QRect& r, bool down) {
    return down ? r.bottom() + 1 : r.right() + 1;
}

// Cuts `run` where no piece crosses, across (down) or along, then each part the other way,
// until nothing more can be cut; `fill` gets each group that stays whole. Groups share no
// pixel, so filling them one by one gives the pixels of filling them all at once.
constexpr int kMaxCuts = 24;  // cuts within cuts; text needs two or three

template <class Fill>
void cut(std::span<Placed> run, bool down, int tries, int depth, Fill&& fill) {
    std::sort(run.begin(), run.end(), [down](const Placed& a, const Placed& b) {
        return begin(a.box, down) < begin(b.box, down);
    });
    size_t start = 0;
    int reach = end(run[0].box, down);
    auto group = [&](size_t from, size_t to) {
        std::span<Placed> part = run.subspan(from, to - from);
        // Cut apart this way, or tried both ways without a cut: try the other way.
        const bool whole = part.size() == run.size();
        if (part.size() == 1 || (whole && tries >= 1) || depth >= kMaxCuts)
            fill(part);
        else
            cut(part, !down, whole ? tries + 1 : 0, depth + 1, fill);
    };
    for (size_t i = 1; i < run.size(); ++i) {
        if (begin(run[i].box, down) >= reach) {
            group(start, i);
            start = i;
        }
        reach = std::max(reach, end(run[i].box, down));
    }
    group(start, run.size());
}

}  // namespace

PathPieces::PathPieces(const QPainterPath& path, int elementsPerPiece) : rule_(path.fillRule()) {
    QPainterPath piece;
    piece.setFillRule(rule_);
    auto finish = [&] {
        if (piece.isEmpty()) return;
        settlePath(piece);
        pieces_.push_back({piece.controlPointRect(), piece});
        piece = QPainterPath();
        piece.setFillRule(rule_);
    };
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (piece.elementCount() >= elementsPerPiece) finish();
            piece.moveTo(e);
        } else if (e.isLineTo()) {
            piece.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < n) {
            piece.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    finish();
    // One piece is the whole: nothing to pass over.
    if (pieces_.size() == 1) pieces_.clear();
}

void PathPieces::fill(QPainter& p, const QPainterPath& whole, const QBrush& brush) const {
    if (pieces_.empty()) {
        p.fillPath(whole, brush);
        return;
    }
    const QPaintDevice* device = p.device();
    const QRect on(0, 0, device->width(), device->height());
    const QTransform& t = p.worldTransform();
    std::vector<Placed> meeting;
    meeting.reserve(pieces_.size());
    for (const Piece& piece : pieces_) {
        // Every pixel the outline touches, and one more against rounding.
        const QRect box = t.mapRect(piece.bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (box.intersects(on)) meeting.push_back({box, &piece.path});
    }
    if (meeting.empty()) return;
    // Qt's rasteriser keeps a list of cells for each row of pixels and looks every new cell
    // up in it, so one fill of many outlines side by side (a line of text) costs more than
    // filling them in groups: a solid colour is filled in groups that share no pixel.
    // Gradients and bitmaps step along each span from where it begins, so they are filled
    // at once.
    if (brush.style() != Qt::SolidPattern) {
        QPainterPath part;
        part.setFillRule(rule_);
        for (const Placed& m : meeting) part.addPath(*m.path);
        p.fillPath(part, brush);
        return;
    }
    cut(std::span(meeting), true, 0, 0, [&](std::span<Placed> group) {
        if (group.size() == 1) {
            p.fillPath(*group.front().path, brush);
            return;
        }
        QPainterPath part;
        part.setFillRule(rule_);
        for (const Placed& m : group) part.addPath(*m.path);
        p.fillPath(part, brush);
    });
}

}  // namespace swf
