#include "swf/shapepaint.h"

#include <QPainter>
#include <cmath>

#include "swf/bitmap.h"
#include "swf/linecaps.h"
#include "swf/paint.h"
#include "swf/shapegeometry.h"

namespace swf {
namespace {

// Part of a clipped bitmap fill outside the bitmap: `rect` in bitmap pixels, filled with
// `brush` whose texture space is bitmap pixels too.
void fillPart(QPainter& p, const QPainterPath& path, const QTransform& toTwips, const QRectF& rect,
              QBrush brush) {
    if (rect.isEmpty()) return;
    QPainterPath part;
    part.addPolygon(toTwips.map(QPolygonF(rect)));
    part.closeSubpath();
    QPainterPath clipped = path.intersected(part);
    if (clipped.isEmpty()) return;
    brush.setTransform(brush.transform() * toTwips);
    p.fillPath(clipped, brush);
}

QBrush texture(const QImage& img, double dx, double dy) {
    QBrush b(img);
    b.setTransform(QTransform::fromTranslate(dx, dy));
    return b;
}

QColor pixel(const QImage& img, int x, int y) {
    return QColor::fromRgba(qUnpremultiply(img.pixel(x, y)));
}

// The area of `path` beyond the bitmap, split into the eight regions around it: sides take
// the stretched edge row or column, corners the corner pixel.
void paintClampedBitmap(QPainter& p, const QPainterPath& path, const QImage& img,
                        const QTransform& toTwips, const QRectF& b) {
    const double w = img.width(), h = img.height();
    const int iw = img.width() - 1, ih = img.height() - 1;
    double l = std::min(b.left(), 0.0), t = std::min(b.top(), 0.0);
    double r = std::max(b.right(), w), bt = std::max(b.bottom(), h);
    fillPart(p, path, toTwips, QRectF(0, 0, w, h), texture(img, 0, 0));
    fillPart(p, path, toTwips, QRectF(l, 0, -l, h), texture(img.copy(0, 0, 1, img.height()), 0, 0));
    fillPart(p, path, toTwips, QRectF(w, 0, r - w, h),
             texture(img.copy(iw, 0, 1, img.height()), w, 0));
    fillPart(p, path, toTwips, QRectF(0, t, w, -t), texture(img.copy(0, 0, img.width(), 1), 0, 0));
    fillPart(p, path, toTwips, QRectF(0, h, w, bt - h),
             texture(img.copy(0, ih, img.width(), 1), 0, h));
    fillPart(p, path, toTwips, QRectF(l, t, -l, -t), QBrush(pixel(img, 0, 0)));
    fillPart(p, path, toTwips, QRectF(w, t, r - w, -t), QBrush(pixel(img, iw, 0)));
    fillPart(p, path, toTwips, QRectF(l, h, -l, bt - h), QBrush(pixel(img, 0, ih)));
    fillPart(p, path, toTwips, QRectF(w, h, r - w, bt - h), QBrush(pixel(img, iw, ih)));
}

// True when `path` (bitmap pixels) is just the bitmap's rectangle, as most clipped bitmap
// fills are: the image is then drawn itself, whose smoothing stops at its edges where a
// texture brush would blend in the opposite edge.
bool isImageRect(const QPainterPath& path, double w, double h) {
    if (path.elementCount() < 4 || path.elementCount() > 6) return false;
    const double slack = 0.5;
    auto on = [slack](double v, double edge) { return std::abs(v - edge) <= slack; };
    for (int i = 0; i < path.elementCount(); ++i) {
        QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo() || !(on(e.x, 0) || on(e.x, w)) || !(on(e.y, 0) || on(e.y, h)))
            return false;
    }
    return true;
}

void paintBitmapFill(QPainter& p, const QPainterPath& path, const FillStyle& fill,
                     const ColorTransform& cx) {
    if (!fill.bitmap || fill.bitmap->image().isNull()) return;
    QTransform toTwips = toQTransform(fill.bitmapMatrix);
    bool invertible = false;
    QTransform toPixels = toTwips.inverted(&invertible);
    if (!invertible) return;
    if (!fill.repeat) {
        const QImage& img = fill.bitmap->image();
        QPainterPath inPixels = toPixels.map(path);
        if (isImageRect(inPixels, img.width(), img.height())) {
            // Only the transform changes: put back by hand, cheaper than save() and restore().
            const QTransform before = p.worldTransform();
            p.setTransform(toTwips, true);
            p.drawImage(QRectF(0, 0, img.width(), img.height()), fill.bitmap->imageFor(cx));
            p.setTransform(before);
            return;
        }
        QRectF b = inPixels.boundingRect();
        // Fills that stay on the bitmap (the common case) need no clamping.
        const double slack = 0.5;
        if (b.left() < -slack || b.top() < -slack || b.right() > img.width() + slack ||
            b.bottom() > img.height() + slack) {
            paintClampedBitmap(p, path, fill.bitmap->imageFor(cx), toTwips, b);
            return;
        }
    }
    p.fillPath(path, fill.brushFor(cx));
}

// A line one device pixel wide, as the player draws hairlines: on pixel centres, so a
// straight one covers one row or column of pixels fully instead of two by half.
void strokeHairline(QPainter& p, const QPainterPath& path, const QPen& pen) {
    const QTransform t = p.worldTransform();
    QPainterPath device = t.map(path);
    for (int i = 0; i < device.elementCount(); ++i) {
        QPainterPath::Element e = device.elementAt(i);
        device.setElementPositionAt(i, std::floor(e.x) + 0.5, std::floor(e.y) + 0.5);
    }
    QPen devicePen = pen;
    QBrush brush = devicePen.brush();
    if (brush.style() != Qt::SolidPattern) {
        brush.setTransform(brush.transform() * t);  // gradients and bitmaps stay where they were
        devicePen.setBrush(brush);
    }
    // Only the transform changes: put back by hand, cheaper than save() and restore().
    p.resetTransform();
    p.strokePath(device, devicePen);
    p.setTransform(t);
}

Qt::PenCapStyle qtCap(LineCap c) {
    return c == LineCap::None ? Qt::FlatCap : c == LineCap::Square ? Qt::SquareCap : Qt::RoundCap;
}

Qt::PenJoinStyle qtJoin(LineJoin j) {
    return j == LineJoin::Bevel   ? Qt::BevelJoin
           : j == LineJoin::Miter ? Qt::MiterJoin
                                  : Qt::RoundJoin;
}

bool opaqueUnder(const FillStyle& fill, const ColorTransform& cx) {
    auto opaque = [&cx](const Rgba& c) { return transformChannel(c.a, cx.aMul, cx.aAdd) == 255; };
    if (fill.type == FillStyle::Type::Solid) return opaque(fill.color);
    if (fill.type != FillStyle::Type::Gradient || fill.gradient.stops.empty()) return false;
    for (const GradientStop& s : fill.gradient.stops)
        if (!opaque(s.color)) return false;
    return true;
}

}  // namespace

void paintSeam(QPainter& p, const QPainterPath& seam, const FillStyle& fill,
               const ColorTransform& cx, const DrawOptions& opt) {
    if (opt.quality == Quality::Low || !opaqueUnder(fill, cx)) return;
    QPen pen(fill.brushFor(cx), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    p.strokePath(seam, pen);
}

void paintFill(QPainter& p, const QPainterPath& path, const FillStyle& fill,
               const ColorTransform& cx, const DrawOptions& opt) {
    if (path.isEmpty() || fill.type == FillStyle::Type::None) return;
    applyQuality(p, opt.quality, fill.type == FillStyle::Type::Bitmap && fill.smooth);
    if (fill.type == FillStyle::Type::Bitmap) {
        paintBitmapFill(p, path, fill, cx);
    } else {
        p.fillPath(path, fill.brushFor(cx));
    }
}

QPainterPath strokeOutline(const QPainterPath& path, const LineStyle& line) {
    QPainterPathStroker stroker;
    stroker.setWidth(line.width);
    // Ends that differ get flat ends here and their caps drawn apart, as paintLine does.
    stroker.setCapStyle(line.cap != line.endCap ? Qt::FlatCap : qtCap(line.cap));
    stroker.setJoinStyle(qtJoin(line.join));
    if (line.join == LineJoin::Miter) stroker.setMiterLimit(std::max(1.0, line.miterLimit));
    QPainterPath out = stroker.createStroke(line.noClose ? openLoops(path) : path);
    settlePath(out);
    return out;
}

void paintLine(QPainter& p, const QPainterPath& path, const LineStyle& line,
               const ColorTransform& cx, const DrawOptions& opt, const QPainterPath* outline) {
    if (path.isEmpty()) return;
    applyQuality(p, opt.quality, line.hasFill && line.fill.smooth);
    const QTransform& t = p.worldTransform();
    // Device width of the stroke; strokes that must not follow a scale are cosmetic.
    double device;
    bool cosmetic = true;
    if (line.noHScale && line.noVScale) {
        device = line.width / double(kTwipsPerPixel);
    } else if (line.noHScale) {
        device = line.width * std::hypot(t.m21(), t.m22());
    } else if (line.noVScale) {
        device = line.width * std::hypot(t.m11(), t.m12());
    } else {
        device = line.width * std::sqrt(std::abs(t.determinant()));
        cosmetic = false;
    }
    if (device < 1) {
        device = 1;
        cosmetic = true;
    }
    const QBrush brush =
        line.hasFill ? line.fill.brushFor(cx) : QBrush(transformColor(line.color, cx));
    // Qt strokes with one cap: lines whose ends differ get flat ends and their caps apart.
    const bool twoCaps = !cosmetic && line.cap != line.endCap;
    if (outline && !cosmetic && !outline->isEmpty()) {
        p.fillPath(*outline, brush);
        if (twoCaps)
            p.fillPath(capShapes(line.noClose ? openLoops(path) : path, line.cap, line.endCap,
                                 line.width, line.noClose),
                       brush);
        return;
    }
    QPen pen(brush, cosmetic ? device : line.width, Qt::SolidLine,
             twoCaps ? Qt::FlatCap : qtCap(line.cap), qtJoin(line.join));
    pen.setCosmetic(cosmetic);
    if (line.join == LineJoin::Miter) pen.setMiterLimit(std::max(1.0, line.miterLimit));
    if (cosmetic && device <= 1.5) {
        strokeHairline(p, line.noClose ? openLoops(path) : path, pen);
        return;
    }
    const QPainterPath stroked = line.noClose ? openLoops(path) : path;
    p.strokePath(stroked, pen);
    if (twoCaps)
        p.fillPath(capShapes(stroked, line.cap, line.endCap, line.width, line.noClose), brush);
}

}  // namespace swf
