#include "swf/soundtransform.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {

// Eight times full level at most: 64 voices that loud still add up within the mixer's sums.
constexpr double kMaxFactor = 8;

double factor(double f) {
    return std::isfinite(f) ? std::clamp(f, -kMaxFactor, kMaxFactor) : 0.0;
}

}  // namespace

Gain operator*(const Gain& outer, const Gain& inner) {
    Gain g;
    g.ll = factor(outer.ll * inner.ll + outer.lr * inner.rl);
    g.lr = factor(outer.ll * inner.lr + outer.lr * inner.rr);
    g.rl = factor(outer.rl * inner.ll + outer.rr * inner.rl);
    g.rr = factor(outer.rl * inner.lr + outer.rr * inner.rr);
    return g;
}

void SoundTransform::setPan(double pan) {
    pan = std::isfinite(pan) ? std::clamp(pan, -100.0, 100.0) : 0.0;
    ll = pan > 0 ? 100 - pan : 100;
    rr = pan < 0 ? 100 + pan : 100;
    lr = rl = 0;
}

Gain SoundTransform::gain() const {
    const double v = volume / 100;
    return {factor(ll / 100 * v), factor(lr / 100 * v), factor(rl / 100 * v), factor(rr / 100 * v)};
}

}  // namespace swf
