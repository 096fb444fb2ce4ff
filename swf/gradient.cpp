/*
 * Turns a gradient's stored bytes into a Qt brush. A fill is filled in by read, or mixed from two
 * others by lerp; brush then passes its stops through buildStops, which applies the colour
 * transform and, for linear light, puts extra stops between them. Geometry stays in gradient space
 * until the matrix is set on the finished brush.
 */
#include "swf/gradient.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "swf/bitreader.h"
#include "swf/paint.h"

namespace swf {
namespace {

constexpr double kHalf = 16384.0;  // half the gradient square, in gradient-space twips

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double toSrgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Colour channels are mixed as linear light and brought back to sRGB, while alpha is mixed
// directly. Halfway from black to white gives about 0.735 per channel, not 0.5.
QColor mixLinear(const QColor& a, const QColor& b, double t) {
    auto ch = [t](double x, double y) {
        double l = toLinear(x) * (1 - t) + toLinear(y) * t;
        return std::clamp(toSrgb(l), 0.0, 1.0);
    };
    QColor c;
    c.setRgbF(ch(a.redF(), b.redF()), ch(a.greenF(), b.greenF()), ch(a.blueF(), b.blueF()),
              a.alphaF() * (1 - t) + b.alphaF() * t);
    return c;
}

QGradientStops buildStops(const std::vector<GradientStop>& stops, bool linearRgb,
                          const ColorTransform& cx) {
    QGradientStops out;
    double last = 0;
    QColor lastColor;
    for (size_t i = 0; i < stops.size(); ++i) {
        double pos = std::max(last, stops[i].ratio / 255.0);  // Qt wants them ascending
        QColor color = transformColor(stops[i].color, cx);
        // Two stops at one position make a hard edge, so nothing goes between them, and the first
        // stop has no lastColor to mix from. Stops at 0 and 1 get seven more, at 1/8 to 7/8.
        if (linearRgb && i > 0 && pos > last) {
            // Qt blends in sRGB only: in-between stops follow the linear-light curve.
            constexpr int kSteps = 8;
            for (int s = 1; s < kSteps; ++s) {
                double t = static_cast<double>(s) / kSteps;
                out.append({last + (pos - last) * t, mixLinear(lastColor, color, t)});
            }
        }
        out.append({pos, color});
        last = pos;
        lastColor = color;
    }
    return out;
}

}  // namespace

bool Gradient::read(BitReader& r, bool alpha) {
    // Spread, interpolation and stop count share this byte: 0x52 gives spread bits 1 (Reflect),
    // linear light and two stops. Spread bits 3 fall back to Pad.
    uint8_t head = r.u8();
    unsigned spreadBits = head >> 6;
    spread = spreadBits == 1 ? Spread::Reflect : spreadBits == 2 ? Spread::Repeat : Spread::Pad;
    linearRgb = ((head >> 4) & 3) == 1;
    unsigned count = head & 0x0f;
    stops.clear();
    for (unsigned i = 0; i < count && r.ok(); ++i) {
        GradientStop s;
        s.ratio = r.u8();
        s.color = alpha ? r.rgba() : r.rgb();
        stops.push_back(s);
    }
    // The caller sets kind beforehand, since it decides whether a focal value is read after the
    // stops.
    if (kind == Kind::Focal) focal = std::clamp(r.fixed8(), -1.0, 1.0);
    return r.ok();
}

Gradient Gradient::lerp(const Gradient& a, const Gradient& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    auto mix8 = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * t));
    };
    // The copy supplies what is not mixed: kind, spread and linearRgb come from a.
    Gradient g = a;
    g.focal = mix(a.focal, b.focal);
    g.matrix = {mix(a.matrix.a, b.matrix.a),   mix(a.matrix.b, b.matrix.b),
                mix(a.matrix.c, b.matrix.c),   mix(a.matrix.d, b.matrix.d),
                mix(a.matrix.tx, b.matrix.tx), mix(a.matrix.ty, b.matrix.ty)};
    size_t n = std::min(a.stops.size(), b.stops.size());
    g.stops.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& x = a.stops[i];
        const auto& y = b.stops[i];
        g.stops[i].ratio = mix8(x.ratio, y.ratio);
        g.stops[i].color = {mix8(x.color.r, y.color.r), mix8(x.color.g, y.color.g),
                            mix8(x.color.b, y.color.b), mix8(x.color.a, y.color.a)};
    }
    return g;
}

QBrush Gradient::brush(const ColorTransform& cx) const {
    if (stops.empty()) return QBrush(Qt::NoBrush);
    QGradient::Spread qs = spread == Spread::Reflect  ? QGradient::ReflectSpread
                           : spread == Spread::Repeat ? QGradient::RepeatSpread
                                                      : QGradient::PadSpread;
    QGradientStops qstops = buildStops(stops, linearRgb, cx);
    QBrush b;
    if (kind == Kind::Linear) {
        // The line runs along x only; any turn, scale or shift comes from the matrix set on the
        // brush below.
        QLinearGradient g(-kHalf, 0, kHalf, 0);
        g.setSpread(qs);
        g.setStops(qstops);
        b = QBrush(g);
    } else {
        // A focal point right on the circle makes the gradient degenerate.
        double f = kind == Kind::Focal ? std::clamp(focal, -0.998, 0.998) : 0;
        QRadialGradient g(QPointF(0, 0), kHalf, QPointF(f * kHalf, 0));
        g.setSpread(qs);
        g.setStops(qstops);
        b = QBrush(g);
    }
    b.setTransform(toQTransform(matrix));
    return b;
}

}  // namespace swf
