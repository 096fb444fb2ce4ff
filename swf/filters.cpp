/*
 * Runs a list of filters over a layer and works out how much margin the layer needs for them.
 * filterReach adds up the margins, and applyFilters sends each filter to its kernel by kind. Both
 * derive blur sizes and offsets from the same scales, so a caller must give both the same ones, or
 * the margin will not match what is drawn.
 */
#include "swf/filters.h"

#include <algorithm>
#include <cmath>

#include "swf/boxblur.h"
#include "swf/filterkernels.h"

namespace swf {
namespace {

struct Offset {
    int dx = 0, dy = 0;
};

// The angle is in radians, and the result is rounded to whole pixels after scaling: angle 0,
// distance 4 and sx = 1.5 give dx = 6, dy = 0.
Offset offsetOf(const Filter& f, double sx, double sy) {
    return {static_cast<int>(std::lround(std::cos(f.angle) * f.distance * sx)),
            static_cast<int>(std::lround(std::sin(f.angle) * f.distance * sy))};
}

int blurReachX(const Filter& f, double sx) {
    // Each pass spreads the result of the one before, so the reach grows by one box per pass.
    return f.passes * boxReach(f.blurX * sx);
}

int blurReachY(const Filter& f, double sy) {
    return f.passes * boxReach(f.blurY * sy);
}

// Sweeps over each pixel a filter makes: two a blur pass, the rest per-pixel work.
int64_t costOf(const Filter& f) {
    // At least one pass is charged, so a filter with none still uses up budget. Three passes cost
    // 6 for a blur and 9 for a shadow.
    const int64_t blur = 2 * std::max(1, f.passes);
    switch (f.kind) {
        case Filter::Kind::Blur:
            return blur;
        case Filter::Kind::Convolution:
            return std::max(1, f.matrixX * f.matrixY);
        case Filter::Kind::ColorMatrix:
            return 1;
        default:
            return blur + 3;
    }
}

}  // namespace

// However the filters add up, a layer reaches no further than this past its object.
constexpr int kMaxReach = 512;

FilterReach filterReach(const FilterList& filters, double sx, double sy) {
    FilterReach r;
    for (const Filter& f : filters) {
        switch (f.kind) {
            case Filter::Kind::Convolution:
                r.x += f.matrixX / 2;
                r.y += f.matrixY / 2;
                break;
            case Filter::Kind::ColorMatrix:
                break;
            default: {
                // A glow is drawn without an offset in applyFilters, so its distance must not
                // widen the margin.
                Offset o = f.kind == Filter::Kind::Blur || f.kind == Filter::Kind::Glow
                               ? Offset{}
                               : offsetOf(f, sx, sy);
                r.x += blurReachX(f, sx) + std::abs(o.dx);
                r.y += blurReachY(f, sy) + std::abs(o.dy);
                break;
            }
        }
    }
    // Margins add up because every filter spreads the output of the previous one; the cap applies
    // to the sum.
    r.x = std::min(r.x, kMaxReach);
    r.y = std::min(r.y, kMaxReach);
    return r;
}

void applyFilters(QImage& layer, const FilterList& filters, double sx, double sy, int64_t* budget) {
    if (layer.isNull()) return;
    if (layer.format() != QImage::Format_ARGB32_Premultiplied)
        layer = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int64_t pixels = int64_t{layer.width()} * layer.height();
    for (const Filter& f : filters) {
        if (budget) {
            const int64_t cost = pixels * costOf(f);
            // The first filter that is too dear ends the list, even if a later one would fit. On a
            // 100 x 100 layer a three-pass blur costs 60,000.
            if (cost > *budget) break;
            *budget -= cost;
        }
        const double bx = f.blurX * sx, by = f.blurY * sy;
        const Offset o = offsetOf(f, sx, sy);
        switch (f.kind) {
            case Filter::Kind::Blur:
                // All four premultiplied bytes are blurred alike, so transparent neighbours do not
                // darken the edges.
                boxBlur(layer.bits(), layer.width(), layer.height(), 4,
                        static_cast<int>(layer.bytesPerLine()), bx, by, f.passes);
                break;
            case Filter::Kind::DropShadow:
                shadowFilter(layer, f, o.dx, o.dy, bx, by);
                break;
            case Filter::Kind::Glow:
                shadowFilter(layer, f, 0, 0, bx, by);
                break;
            case Filter::Kind::GradientGlow:
                shadowFilter(layer, f, o.dx, o.dy, bx, by);
                break;
            case Filter::Kind::Bevel:
            case Filter::Kind::GradientBevel:
                bevelFilter(layer, f, o.dx, o.dy, bx, by);
                break;
            case Filter::Kind::Convolution:
                convolutionFilter(layer, f);
                break;
            case Filter::Kind::ColorMatrix:
                colorMatrixFilter(layer, f);
                break;
        }
    }
}

}  // namespace swf
