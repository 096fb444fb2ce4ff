/*
 * Paints the command symbols as vector shapes on a 24 x 24 grid, so one set of coordinates serves
 * every box size. drawSymbol maps the grid onto the target box, sets a fill-only default and then
 * branches on the symbol. The helpers build paths and pens or paint shared parts, and they work in
 * the transform and painter state drawSymbol has set up. Some of them leave their own pen or brush
 * behind, so a case that paints more after such a call sets what it needs again.
 */
#include "symbols.h"

#include <QPainterPath>
#include <cmath>

namespace skingen {

namespace {

// Joins the points in the order given and closes the outline, so callers don't repeat the first
// point.
QPainterPath polygon(std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (QPointF q : pts) {
        if (first)
            path.moveTo(q);
        else
            path.lineTo(q);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// Returns a path instead of painting, because gear() has to rotate and merge the shape before
// filling it.
QPainterPath roundRect(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A stroke pen for the 24-unit grid.
QPen pen(const QColor& c, qreal width = 2.0) {
    // The width is in grid units and scales with the box: 2.0 becomes 4 pixels in a 48 pixel box.
    // The round cap also turns a drawPoint into a round dot.
    QPen q(c, width);
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
    return q;
}

// Built around the origin so the teeth can be rotated about the centre, then moved to the grid's
// middle (12, 12) for painting.
void gear(QPainter& p, const QColor& c) {
    QPainterPath teeth;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        const qreal a = i * 2 * M_PI / n;
        // The upright tooth spans radius 4.5 to 10.5. It overlaps the 7.5 ring, so the union has
        // no gap, and it stays clear of the 3.2 hole.
        QPainterPath tooth = roundRect(QRectF(-2.2, -10.5, 4.4, 6), 1.2);
        QTransform t;
        t.rotateRadians(a);
        teeth.addPath(t.map(tooth));
    }
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 7.5, 7.5);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 3.2, 3.2);
    // The hole is cut out of the shape, not painted over, so the background shows through it.
    QPainterPath body = teeth.united(ring).subtracted(hole);
    // fillPath ignores the current pen and brush. The opposite translate below puts the grid
    // origin back.
    p.translate(12, 12);
    p.fillPath(body, c);
    p.translate(-12, -12);
}

// Rows sit 5 units apart from y = 6, so three rows fall at 6, 11 and 16. The pen stays set on
// return.
void listLines(QPainter& p, const QColor& c, int rows) {
    p.setPen(pen(c));
    for (int i = 0; i < rows; ++i) {
        const qreal y = 6 + i * 5;
        p.drawPoint(QPointF(4.5, y));
        p.drawLine(QPointF(8.5, y), QPointF(16, y));
    }
}

// Leaves a 1.8 pen and no brush set on return.
void folder(QPainter& p, const QColor& c) {
    QPainterPath f = polygon({{2.5, 6}, {9, 6}, {11, 8}, {21.5, 8}, {21.5, 19}, {2.5, 19}});
    p.setPen(pen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(f);
    p.drawLine(QPointF(2.5, 11), QPointF(21.5, 11));
}

}  // namespace

// Width and height scale separately, so a box that isn't square stretches the symbol and its
// strokes. A value without a case paints nothing.
void drawSymbol(QPainter& p, Symbol s, const QRectF& box, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
    // Default for solid shapes: filled, with no outline to fatten them. Stroked cases set a pen,
    // and those drawing hollow paths also drop the brush.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    switch (s) {
        case Symbol::Play:
            p.drawPath(polygon({{8, 5}, {19.5, 12}, {8, 19}}));
            break;
        case Symbol::Pause:
            p.drawRoundedRect(QRectF(6.5, 5, 4, 14), 1, 1);
            p.drawRoundedRect(QRectF(13.5, 5, 4, 14), 1, 1);
            break;
        case Symbol::Stop:
            p.drawRoundedRect(QRectF(6.5, 6.5, 11, 11), 1.5, 1.5);
            break;
        case Symbol::Prev:
            p.drawRoundedRect(QRectF(5, 6, 2.6, 12), 0.8, 0.8);
            // Mirror image of Next about x = 12: the tip at 8.8 here matches 15.2 there.
            p.drawPath(polygon({{19, 6}, {19, 18}, {8.8, 12}}));
            break;
        case Symbol::Next:
            p.drawRoundedRect(QRectF(16.4, 6, 2.6, 12), 0.8, 0.8);
            p.drawPath(polygon({{5, 6}, {5, 18}, {15.2, 12}}));
            break;
        case Symbol::Open:  // eject
            p.drawPath(polygon({{12, 4.5}, {19.5, 13}, {4.5, 13}}));
            p.drawRoundedRect(QRectF(4.5, 15.5, 15, 3), 0.8, 0.8);
            break;
        case Symbol::AddFile:
            p.setPen(pen(c, 2.2));
            p.drawLine(QPointF(12, 5.5), QPointF(12, 18.5));
            p.drawLine(QPointF(5.5, 12), QPointF(18.5, 12));
            break;
        case Symbol::DelFile:
            p.setPen(pen(c, 2.2));
            // Same bar as the horizontal stroke of AddFile, so the two match as a pair.
            p.drawLine(QPointF(5.5, 12), QPointF(18.5, 12));
            break;
        case Symbol::Clear: {  // waste bin
            p.setPen(pen(c, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
            p.drawLine(QPointF(9.5, 7), QPointF(10, 4.5));
            p.drawLine(QPointF(10, 4.5), QPointF(14, 4.5));
            p.drawLine(QPointF(14, 4.5), QPointF(14.5, 7));
            p.drawPath(polygon({{6.5, 7}, {7.5, 19.5}, {16.5, 19.5}, {17.5, 7}}));
            p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
            p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
            break;
        }
        case Symbol::LoadList:  // list with an arrow up out of it
            listLines(p, c, 3);
            p.setPen(pen(c, 2));
            p.drawLine(QPointF(19.5, 20), QPointF(19.5, 10));
            p.drawLine(QPointF(16.5, 13), QPointF(19.5, 10));
            p.drawLine(QPointF(22.5, 13), QPointF(19.5, 10));
            break;
        case Symbol::SaveList: {  // floppy disk
            p.setPen(pen(c, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawPath(polygon({{4.5, 4.5}, {16.5, 4.5}, {19.5, 7.5}, {19.5, 19.5}, {4.5, 19.5}}));
            p.drawRect(QRectF(8, 4.5, 7, 4.5));
            // The lower panel is solid, and the pen is still on, so it grows by 0.9 on each side.
            p.setBrush(c);
            p.drawRoundedRect(QRectF(8, 13, 8, 4), 0.8, 0.8);
            break;
        }
        case Symbol::LoadDir:
            folder(p, c);
            p.setPen(pen(c, 1.8));
            p.drawLine(QPointF(12, 12.8), QPointF(12, 17.2));
            p.drawLine(QPointF(9.8, 15), QPointF(14.2, 15));
            break;
        case Symbol::Playlist:
            listLines(p, c, 3);
            // Drops the pen listLines left, which would otherwise outline the triangle.
            p.setPen(Qt::NoPen);
            p.drawPath(polygon({{15.5, 13}, {21.5, 16.5}, {15.5, 20}}));
            break;
        case Symbol::FullScreen: {
            p.setPen(pen(c, 2));
            p.setBrush(Qt::NoBrush);
            // a and b are the near and far edges, k the arm length. Arms run 5 to 10 and 14 to 19,
            // leaving a gap of 4 less the round caps.
            const qreal a = 5, b = 19, k = 5;
            p.drawPolyline(QPolygonF({{a, a + k}, {a, a}, {a + k, a}}));
            p.drawPolyline(QPolygonF({{b - k, a}, {b, a}, {b, a + k}}));
            p.drawPolyline(QPolygonF({{b, b - k}, {b, b}, {b - k, b}}));
            p.drawPolyline(QPolygonF({{a + k, b}, {a, b}, {a, b - k}}));
            break;
        }
        case Symbol::OnTop: {  // push pin
            p.drawPath(polygon({{9, 4}, {15, 4}, {14, 10}, {17.5, 14}, {6.5, 14}, {10, 10}}));
            // Set only after the head is painted, so the head keeps its plain filled edge.
            p.setPen(pen(c, 1.8));
            p.drawLine(QPointF(12, 14), QPointF(12, 20.5));
            break;
        }
        case Symbol::Settings:
            gear(p, c);
            break;
        case Symbol::Help: {
            p.setPen(pen(c, 2.1));
            // Without this the open curve would be filled as if its ends were joined.
            p.setBrush(Qt::NoBrush);
            QPainterPath q;
            q.moveTo(8.2, 9);
            q.cubicTo(8.2, 4.2, 15.8, 4.2, 15.8, 9);
            q.cubicTo(15.8, 12, 12, 12, 12, 15);
            p.drawPath(q);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(12, 19), 1.4, 1.4);
            break;
        }
        case Symbol::Minimize:
            p.setPen(pen(c, 2));
            p.drawLine(QPointF(7, 16.5), QPointF(17, 16.5));
            break;
        case Symbol::Close:
            p.setPen(pen(c, 2));
            p.drawLine(QPointF(7.5, 7.5), QPointF(16.5, 16.5));
            p.drawLine(QPointF(16.5, 7.5), QPointF(7.5, 16.5));
            break;
        case Symbol::Speaker: {
            p.drawPath(
                polygon({{3.5, 9}, {7.5, 9}, {12.5, 4.5}, {12.5, 19.5}, {7.5, 15}, {3.5, 15}}));
            p.setPen(pen(c, 1.7));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree from three o'clock, so this runs from
            // 50 degrees below to 50 above. Both arcs are centred on y = 12.
            p.drawArc(QRectF(10, 8, 8, 8), -50 * 16, 100 * 16);
            p.drawArc(QRectF(8.5, 4.5, 13, 15), -50 * 16, 100 * 16);
            break;
        }
    }
    // Undoes the transform, pen, brush and render hint for the caller. Cases must leave with
    // break, not return, to get here.
    p.restore();
}

}  // namespace skingen
