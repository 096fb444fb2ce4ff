#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace swf {

class BitReader;

// One SHAPERECORD. Coordinates are twips; edge deltas are relative to the pen.
struct ShapeRecord {
    enum class Kind : uint8_t { StyleChange, Straight, Curve };
    Kind kind = Kind::StyleChange;
    // StyleChange
    bool hasMove = false, hasFill0 = false, hasFill1 = false, hasLine = false;
    bool newStyles = false;
    int32_t moveX = 0, moveY = 0;
    uint32_t fill0 = 0, fill1 = 0, line = 0;  // 1-based in the current style arrays, 0 = none
    // Straight: (dx, dy). Curve: control at pen + (cdx, cdy), anchor at control + (dx, dy).
    int32_t cdx = 0, cdy = 0, dx = 0, dy = 0;
};

// The edges the shapes of one movie may still hold. As paths, an edge takes about a hundred
// bytes and several hundred while it is stroked: a shape of millions of edges (a few kilobytes
// compressed) would take gigabytes. A shape stops at perShape edges, all of them together
// (shapes, morph shapes, glyphs) at `left`; what lies beyond is not drawn.
struct EdgeBudget {
    static constexpr size_t kPerShape = size_t{1} << 16;
    static constexpr size_t kPerMovie = size_t{1} << 21;
    size_t perShape = kPerShape;
    size_t left = kPerMovie;
    bool spent = false;  // a shape was cut at one of the bounds
};

// Reads the new style arrays of a style change (DefineShape2 and up); the index sizes that
// follow them are read by the caller. False stops the parse.
using NewStylesReader = std::function<bool(BitReader&)>;

// Reads SHAPERECORDs up to the end record. `newStyles` may be empty, where new style arrays
// are not allowed (glyphs, morph shapes). Returns false with *error on bad or short data;
// the records read so far are kept. Edges past the budget (without one: past
// EdgeBudget::kPerShape) end the shape there, with *error saying so and budget->spent set.
bool readShapeRecords(BitReader& r, unsigned fillBits, unsigned lineBits,
                      const NewStylesReader& newStyles, std::vector<ShapeRecord>& out,
                      std::string* error, EdgeBudget* budget = nullptr);

}  // namespace swf
