#pragma once

#include <QBrush>
#include <cstdint>
#include <vector>

#include "swf/types.h"

namespace swf {

class BitReader;

struct GradientStop {
    uint8_t ratio = 0;  // 0..255 along the gradient
    Rgba color;
};

// A gradient fill. Its square runs from -16384 to 16384 twips in gradient space; `matrix`
// maps gradient space into character twips.
struct Gradient {
    enum class Kind { Linear, Radial, Focal };
    enum class Spread { Pad, Reflect, Repeat };
    Kind kind = Kind::Linear;
    Spread spread = Spread::Pad;
    bool linearRgb = false;  // interpolate in linear light instead of sRGB
    double focal = 0;        // -1..1 along the x axis of a focal gradient
    Matrix matrix;
    std::vector<GradientStop> stops;

    // Reads GRADIENT (or FOCALGRADIENT when kind is Focal) after the matrix. Colours are
    // RGBA when `alpha`, else RGB.
    bool read(BitReader& r, bool alpha);
    // Interpolated between a and b (t in 0..1); stop counts must match.
    static Gradient lerp(const Gradient& a, const Gradient& b, double t);
    QBrush brush(const ColorTransform& cx) const;
};

}  // namespace swf
