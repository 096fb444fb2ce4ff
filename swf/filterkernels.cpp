/*
 * Draws the filters' effects into a layer in place, one output pixel at a time. Shadows and bevels
 * copy the layer's alpha into a byte plane, then move and blur that plane, and only afterwards
 * overwrite the layer, so each result needs just the pixel's old colour and the plane at the same
 * index. Convolution needs neighbouring pixels and so reads from a separate copy. Rows are
 * reinterpreted as QRgb without a check, so the layer must already be premultiplied ARGB32.
 */
#include "swf/filterkernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "swf/boxblur.h"

namespace swf {
namespace {

// A premultiplied pixel in 0..1.
struct Px {
    float r = 0, g = 0, b = 0, a = 0;
    // Scaling alpha along with the colours keeps the pixel premultiplied, so k acts as an extra
    // opacity.
    Px operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Px operator+(const Px& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

inline Px load(QRgb p) {
    constexpr float k = 1.0f / 255;
    return {qRed(p) * k, qGreen(p) * k, qBlue(p) * k, qAlpha(p) * k};
}

inline QRgb store(const Px& p) {
    // A negative value rounds to 0 either way once clamped; this is the filters' inner loop.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    auto c = [](float v) { return std::clamp(static_cast<int>(v * 255 + 0.5f), 0, 255); };
    // Colours are capped at the rounded alpha, since a premultiplied channel may not exceed it: r
    // = 0.6 with a = 0.5 stores 128 for both, not 153 for red.
    int a = c(p.a);
    return qRgba(std::min(c(p.r), a), std::min(c(p.g), a), std::min(c(p.b), a), a);
}

Px premultiplied(const Rgba& c) {
    float a = c.a / 255.0f;
    return {c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a};
}

using Plane = std::vector<uint8_t>;

Plane alphaOf(const QImage& img) {
    const int w = img.width(), h = img.height();
    Plane out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = static_cast<uint8_t>(qAlpha(row[x]));
    }
    return out;
}

// plane(x - dx, y - dy): the plane moved by (dx, dy), zero where nothing moved in.
Plane shifted(const Plane& src, int w, int h, int dx, int dy) {
    if (dx == 0 && dy == 0) return src;
    Plane out(src.size(), 0);
    // Only target rows and columns whose source lies inside the plane are copied. With w = 5, dx =
    // 2 fills columns 2 to 4 from 0 to 2, and dx = -2 fills 0 to 2 from 2 to 4. A move of w or
    // more leaves no columns, and the plane stays zero.
    for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y) {
        int x0 = std::max(0, dx), x1 = std::min(w, w + dx);
        if (x0 >= x1) break;
        std::copy_n(src.begin() + (size_t(y - dy) * w + (x0 - dx)), x1 - x0,
                    out.begin() + (size_t(y) * w + x0));
    }
    return out;
}

void blurPlane(Plane& p, int w, int h, const Filter& f, double bx, double by) {
    // One byte a pixel and rows without padding, hence one channel and a stride of w.
    boxBlur(p.data(), w, h, 1, w, bx, by, f.passes);
}

// 256 premultiplied colours along the filter's gradient, by ratio.
std::array<Px, 256> gradientTable(const Filter& f) {
    std::array<Px, 256> t{};
    // Without stops the table stays transparent, so the effect adds no colour.
    if (f.gradient.empty()) return t;
    for (int i = 0; i < 256; ++i) {
        // The stops around ratio i; before the first and after the last, the end colours.
        const FilterStop* lo = &f.gradient.front();
        const FilterStop* hi = &f.gradient.back();
        for (const FilterStop& s : f.gradient)
            if (s.ratio <= i) lo = &s;
        for (auto it = f.gradient.rbegin(); it != f.gradient.rend(); ++it)
            if (it->ratio >= i) hi = &*it;
        float k =
            hi->ratio == lo->ratio ? 0.0f : float(i - lo->ratio) / float(hi->ratio - lo->ratio);
        // Stops are not sorted here; for a list out of order the clamp keeps the mix between the
        // two colours.
        k = std::clamp(k, 0.0f, 1.0f);
        auto mix = [k](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(std::lround(a + (b - a) * k));
        };
        // Stops are mixed as straight colours and premultiplied last.
        t[size_t(i)] =
            premultiplied({mix(lo->color.r, hi->color.r), mix(lo->color.g, hi->color.g),
                           mix(lo->color.b, hi->color.b), mix(lo->color.a, hi->color.a)});
    }
    return t;
}

Px tableAt(const std::array<Px, 256>& t, float v) {
    return t[size_t(std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255))];
}

// Replaces each pixel by fn(old pixel, index). The index counts rows of exactly w, which matches
// the layout of a Plane.
template <typename Fn>
void eachPixel(QImage& img, Fn fn) {
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = fn(row[x], size_t(y) * w + x);
    }
}

}  // namespace

void shadowFilter(QImage& layer, const Filter& f, int dx, int dy, double bx, double by) {
    const int w = layer.width(), h = layer.height();
    // The alpha must be taken before eachPixel starts to overwrite the layer.
    Plane p = shifted(alphaOf(layer), w, h, dx, dy);
    blurPlane(p, w, h, f, bx, by);
    const bool gradient = f.kind == Filter::Kind::GradientGlow;
    const auto table = gradient ? gradientTable(f) : std::array<Px, 256>{};
    const Px color = premultiplied(f.color);
    const float strength = static_cast<float>(f.strength);
    eachPixel(layer, [&](QRgb src, size_t i) {
        Px s = load(src);
        // Strength acts after the blur, and the result is capped at 1. A plane value of 51 is a
        // cover of 0.2; at strength 2 that gives 0.4 for an outer shadow, and 0.8 * 2 capped to 1
        // for an inner one.
        float cover = p[i] / 255.0f;
        // Beyond the layer the object is absent: its inverse there is 1, as the zero padding
        // of the blur makes 1 - blur(alpha).
        float v = std::min(1.0f, (f.inner ? 1 - cover : cover) * strength);
        // A gradient uses v to pick a colour, alpha included; a plain colour uses it as opacity.
        Px sh = gradient ? tableAt(table, v) : color * v;
        // Multiplying by s.a confines the effect to the object. When composited, the alphas sum to
        // sh.a * s.a + s.a * (1 - sh.a) = s.a, so the object's outline is unchanged.
        if (f.inner) {
            if (f.knockout || !f.compositeSource) return store(sh * s.a);
            return store(sh * s.a + s * (1 - sh.a));
        }
        // Knockout is tested first, so it wins over compositeSource: the shadow remains only where
        // the object is not.
        if (f.knockout) return store(sh * (1 - s.a));
        if (!f.compositeSource) return store(sh);
        // The object lies over its shadow, which shows through by 1 - s.a.
        return store(s + sh * (1 - s.a));
    });
}

void bevelFilter(QImage& layer, const Filter& f, int dx, int dy, double bx, double by) {
    const int w = layer.width(), h = layer.height();
    Plane p = alphaOf(layer);
    blurPlane(p, w, h, f, bx, by);
    // One blur serves both samples; the opposite shifts read the same blurred plane on either side
    // of the pixel.
    Plane towards = shifted(p, w, h, -dx, -dy);  // p(x + d)
    Plane away = shifted(p, w, h, dx, dy);       // p(x - d)
    const bool gradient = f.kind == Filter::Kind::GradientBevel;
    const auto table = gradient ? gradientTable(f) : std::array<Px, 256>{};
    const Px shadow = premultiplied(f.color), highlight = premultiplied(f.highlight);
    const float strength = static_cast<float>(f.strength);
    eachPixel(layer, [&](QRgb src, size_t i) {
        Px s = load(src);
        // The bytes are subtracted as ints, so d is negative where the alpha falls. Values of 204
        // and 102 at strength 1 give d = 0.4.
        float d = std::clamp((towards[i] - away[i]) / 255.0f * strength, -1.0f, 1.0f);
        // The gradient's middle stands for flat areas: d = -1, 0 and 1 pick entries 0, 128 and
        // 255. Without a gradient, at most one of the two colours has a weight above zero.
        Px bevel = gradient ? tableAt(table, 0.5f + d / 2)
                            : highlight * std::max(0.0f, d) + shadow * std::max(0.0f, -d);
        if (f.inner) {
            if (f.knockout || !f.compositeSource) return store(bevel * s.a);
            return store(bevel * s.a + s * (1 - bevel.a));
        }
        // Reached only when inner is off. The bevel covers the object and its surroundings, while
        // the outer case below puts it behind the object.
        if (f.onTop) {
            if (f.knockout || !f.compositeSource) return store(bevel);
            return store(bevel + s * (1 - bevel.a));
        }
        if (f.knockout || !f.compositeSource) return store(bevel * (1 - s.a));
        return store(s + bevel * (1 - s.a));
    });
}

void convolutionFilter(QImage& layer, const Filter& f) {
    if (f.matrixX <= 0 || f.matrixY <= 0) return;
    const int w = layer.width(), h = layer.height();
    // The conversion makes a separate image, so rows already written to the layer are not read
    // back as neighbours.
    const QImage src = layer.convertToFormat(QImage::Format_ARGB32);  // straight colours
    // A divisor that cannot be used counts as 1.
    const float divisor = f.divisor == 0 || !std::isfinite(f.divisor) ? 1.0f : f.divisor;
    const QRgb outside =
        qRgba(f.defaultColor.r, f.defaultColor.g, f.defaultColor.b, f.defaultColor.a);
    auto pixel = [&](int x, int y) -> QRgb {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            if (!f.clamp) return outside;
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        return reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
    };
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < f.matrixY; ++j) {
                for (int i = 0; i < f.matrixX; ++i) {
                    float m = f.matrix[size_t(j) * f.matrixX + i];
                    // The matrix is centred on the pixel: a width of 3 reads x - 1 to x + 1, a
                    // width of 4 reads x - 2 to x + 1.
                    QRgb q = pixel(x + i - f.matrixX / 2, y + j - f.matrixY / 2);
                    acc[0] += m * qRed(q);
                    acc[1] += m * qGreen(q);
                    acc[2] += m * qBlue(q);
                    acc[3] += m * qAlpha(q);
                }
            }
            auto c = [&](float v) {
                float r = v / divisor + f.bias;
                // Infinity and NaN have no meaningful integer, so they are caught before rounding
                // and become 0.
                return std::isfinite(r) ? std::clamp(static_cast<int>(std::lround(r)), 0, 255) : 0;
            };
            int a = f.preserveAlpha ? qAlpha(pixel(x, y)) : c(acc[3]);
            out[x] = qPremultiply(qRgba(c(acc[0]), c(acc[1]), c(acc[2]), a));
        }
    }
}

void colorMatrixFilter(QImage& layer, const Filter& f) {
    const auto& m = f.colorMatrix;
    eachPixel(layer, [&](QRgb p, size_t) {
        // The matrix works on straight colours. A fully transparent pixel enters as four zeros, so
        // only the fifth column can give it a value.
        QRgb s = qUnpremultiply(p);
        const float in[4] = {float(qRed(s)), float(qGreen(s)), float(qBlue(s)), float(qAlpha(s))};
        int out[4];
        for (int row = 0; row < 4; ++row) {
            const float* k = &m[size_t(row) * 5];
            // The fifth coefficient is added in 0..255 units: a red row of 1, 0, 0, 0, 20 takes
            // red 250 to 270, stored as 255.
            float v = k[0] * in[0] + k[1] * in[1] + k[2] * in[2] + k[3] * in[3] + k[4];
            out[row] = std::isfinite(v) ? std::clamp(static_cast<int>(std::lround(v)), 0, 255) : 0;
        }
        return qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
    });
}

}  // namespace swf
