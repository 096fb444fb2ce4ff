#pragma once

#include <cstdint>

namespace swf {

// Twentieths of a pixel, the unit of every SWF coordinate.
constexpr int kTwipsPerPixel = 20;

struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // twips
    int32_t width() const { return xMax - xMin; }
    int32_t height() const { return yMax - yMin; }
};

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// a b c d as 16.16 values turned to double; tx ty in twips.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
    double tx = 0, ty = 0;
    bool operator==(const Matrix&) const = default;
};

// Multiply terms are 8.8 fixed point (256 = 1.0), add terms in 0..255 units.
struct ColorTransform {
    int16_t rMul = 256, gMul = 256, bMul = 256, aMul = 256;
    int16_t rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;
    bool operator==(const ColorTransform&) const = default;
};

}  // namespace swf
