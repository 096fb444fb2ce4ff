#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "swf/types.h"

namespace swf {

// How an object's layer is combined with what lies below it. Values as the file stores them;
// 0 reads as Normal.
enum class BlendMode : uint8_t {
    Normal = 1,
    Layer,
    Multiply,
    Screen,
    Lighten,
    Darken,
    Difference,
    Add,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    HardLight,
};

// The file's blend mode byte; unknown values are Normal.
BlendMode blendModeFrom(uint8_t value);

struct FilterStop {
    Rgba color;
    uint8_t ratio = 0;
};

// One filter of a PlaceObject3 or button record, every field as the file gives it. Blur sizes
// and distances are in movie pixels; angles in radians.
struct Filter {
    enum class Kind : uint8_t {
        DropShadow = 0,
        Blur,
        Glow,
        Bevel,
        GradientGlow,
        Convolution,
        ColorMatrix,
        GradientBevel,
    };
    Kind kind = Kind::Blur;
    Rgba color;      // drop shadow and glow; a bevel's shadow
    Rgba highlight;  // a bevel's highlight
    double blurX = 0, blurY = 0;
    double angle = 0, distance = 0;
    double strength = 1;
    bool inner = false, knockout = false, compositeSource = true, onTop = false;
    int passes = 1;
    std::vector<FilterStop> gradient;  // gradient glow and bevel
    // Convolution: matrixX columns by matrixY rows, row by row.
    int matrixX = 0, matrixY = 0;
    float divisor = 1, bias = 0;
    std::vector<float> matrix;
    Rgba defaultColor{0, 0, 0, 0};
    bool clamp = true, preserveAlpha = false;
    // Colour matrix: four rows of five (r g b a offset), offsets in 0..255 units.
    std::array<float, 20> colorMatrix{};
};

using FilterList = std::vector<Filter>;

// What a placement asks of its object beyond matrix and colour transform: filters, blend
// mode, a cached bitmap and its opaque background. Shared, never changed once made.
struct Effects {
    std::shared_ptr<const FilterList> filters;  // null or empty: none
    BlendMode blend = BlendMode::Normal;
    bool cacheAsBitmap = false;
    std::optional<Rgba> background;  // the cached bitmap's opaque background

    bool hasFilters() const { return filters && !filters->empty(); }
    // True when the object must be drawn into a layer of its own and then composited.
    bool needsLayer() const { return hasFilters() || blend != BlendMode::Normal; }
};

// How far the filters draw beyond the object's own pixels, in device pixels on each axis,
// for a stage scale of `scaleX` x `scaleY` device pixels a movie pixel. Input pixels further
// away than this from an output pixel never change it, so it is also how much a layer cut
// to a part of the frame must extend past that part.
struct FilterReach {
    int x = 0, y = 0;
};
FilterReach filterReach(const FilterList& filters, double scaleX, double scaleY);

}  // namespace swf
