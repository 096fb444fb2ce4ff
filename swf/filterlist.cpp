#include <algorithm>
#include <cmath>

#include "swf/bitreader.h"
#include "swf/controltags.h"

// The FILTERLIST of PlaceObject3 and of button records.
namespace swf {
namespace {

// The authoring tool offers up to 15 passes, blurs of up to 255 pixels and convolution
// matrices of up to 15 x 15; larger values only make a hostile file slow to draw.
constexpr int kMaxPasses = 15;
constexpr double kMaxBlur = 255;
constexpr int kMaxMatrixSide = 15;
// Filters of one object that are drawn; the authoring tool's own panels stop well before.
constexpr size_t kMaxFilters = 16;

double blurSize(BitReader& r) {
    double v = r.fixed16();
    return std::isfinite(v) ? std::clamp(v, 0.0, kMaxBlur) : 0.0;
}

// The blur, angle, distance and strength block common to the shadow-like filters.
void readShadowGeometry(BitReader& r, Filter& f, bool withAngle) {
    f.blurX = blurSize(r);
    f.blurY = blurSize(r);
    if (withAngle) {
        f.angle = r.fixed16();
        f.distance = std::clamp(r.fixed16(), -4096.0, 4096.0);
    }
    f.strength = std::clamp(r.fixed8(), 0.0, 255.0);
}

void readFlags(BitReader& r, Filter& f, bool hasOnTop) {
    f.inner = r.flag();
    f.knockout = r.flag();
    f.compositeSource = r.flag();
    if (hasOnTop) f.onTop = r.flag();
    f.passes = std::min<int>(kMaxPasses, static_cast<int>(r.ub(hasOnTop ? 4 : 5)));
}

void readGradient(BitReader& r, Filter& f) {
    unsigned n = r.u8();
    f.gradient.resize(n);
    for (FilterStop& s : f.gradient) s.color = r.rgba();
    for (FilterStop& s : f.gradient) s.ratio = r.u8();
}

bool readConvolution(BitReader& r, Filter& f) {
    f.matrixX = r.u8();
    f.matrixY = r.u8();
    f.divisor = r.f32();
    f.bias = r.f32();
    f.matrix.resize(static_cast<size_t>(f.matrixX) * static_cast<size_t>(f.matrixY));
    for (float& v : f.matrix) v = r.f32();
    f.defaultColor = r.rgba();
    r.ub(6);
    f.clamp = r.flag();
    f.preserveAlpha = r.flag();
    return f.matrixX <= kMaxMatrixSide && f.matrixY <= kMaxMatrixSide;
}

// One filter; false when its kind is unknown (the rest of the list cannot be found then).
// `keep` is false for a filter that was read but is not to be drawn.
bool readFilter(BitReader& r, Filter& f, bool& keep) {
    uint8_t id = r.u8();
    keep = true;
    f.kind = static_cast<Filter::Kind>(id);
    switch (id) {
        case 0:  // drop shadow
            f.color = r.rgba();
            readShadowGeometry(r, f, true);
            readFlags(r, f, false);
            return true;
        case 1:  // blur
            f.blurX = blurSize(r);
            f.blurY = blurSize(r);
            f.passes = std::min<int>(kMaxPasses, static_cast<int>(r.ub(5)));
            r.ub(3);
            return true;
        case 2:  // glow
            f.color = r.rgba();
            readShadowGeometry(r, f, false);
            readFlags(r, f, false);
            return true;
        case 3:  // bevel
            f.color = r.rgba();
            f.highlight = r.rgba();
            readShadowGeometry(r, f, true);
            readFlags(r, f, true);
            return true;
        case 4:  // gradient glow
        case 7:  // gradient bevel
            readGradient(r, f);
            readShadowGeometry(r, f, true);
            readFlags(r, f, true);
            return true;
        case 5:
            keep = readConvolution(r, f);
            return true;
        case 6:
            for (float& v : f.colorMatrix) v = r.f32();
            return true;
        default:
            r.fail();
            return false;
    }
}

}  // namespace

bool readFilterList(BitReader& r, FilterList& out) {
    uint8_t n = r.u8();
    for (int i = 0; i < n && r.ok(); ++i) {
        Filter f;
        bool keep = true;
        if (!readFilter(r, f, keep)) break;
        if (keep && r.ok() && out.size() < kMaxFilters) out.push_back(std::move(f));
    }
    return r.ok();
}

BlendMode blendModeFrom(uint8_t value) {
    if (value < 1 || value > static_cast<uint8_t>(BlendMode::HardLight)) return BlendMode::Normal;
    return static_cast<BlendMode>(value);
}

}  // namespace swf
