#pragma once

#include <QBrush>
#include <memory>
#include <vector>

#include "swf/character.h"
#include "swf/gradient.h"

namespace swf {

class BitReader;
class Bitmap;

// A FILLSTYLE. shapeVersion is 1..4 for DefineShape 1..4 (3 and up carry alpha).
struct FillStyle {
    enum class Type { None, Solid, Gradient, Bitmap };
    Type type = Type::None;
    Rgba color;
    Gradient gradient;
    std::shared_ptr<const Bitmap> bitmap;  // null when the id names no bitmap
    Matrix bitmapMatrix;                   // bitmap pixels to twips (20 for 1:1)
    bool repeat = true;
    bool smooth = true;
    QBrush cachedBrush;  // brush(identity), filled by prepare()

    bool read(BitReader& r, int shapeVersion, const ParseEnv& env);
    // The morph form: start and end styles of one MORPHFILLSTYLE.
    static bool readMorph(BitReader& r, const ParseEnv& env, FillStyle& start, FillStyle& end);
    static FillStyle lerp(const FillStyle& a, const FillStyle& b, double t);

    void prepare() { cachedBrush = brush(ColorTransform{}); }
    QBrush brush(const ColorTransform& cx) const;
    // The brush for drawing: the cached one when cx is the identity.
    QBrush brushFor(const ColorTransform& cx) const;
};

enum class LineCap { Round, None, Square };
enum class LineJoin { Round, Bevel, Miter };

// A LINESTYLE or LINESTYLE2; width in twips.
struct LineStyle {
    uint16_t width = 0;
    Rgba color;
    LineCap cap = LineCap::Round;  // at the start of a run
    LineCap endCap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    double miterLimit = 3;  // in line widths beyond the join point
    bool hasFill = false;
    FillStyle fill;
    bool noHScale = false;
    bool noVScale = false;
    bool noClose = false;
    bool pixelHinting = false;

    bool read(BitReader& r, int shapeVersion, const ParseEnv& env);
    // MORPHLINESTYLE (morphVersion 1) or MORPHLINESTYLE2 (2).
    static bool readMorph(BitReader& r, int morphVersion, const ParseEnv& env, LineStyle& start,
                          LineStyle& end);
    static LineStyle lerp(const LineStyle& a, const LineStyle& b, double t);
};

// FILLSTYLEARRAY then LINESTYLEARRAY, appended to the vectors.
bool readStyleArrays(BitReader& r, int shapeVersion, const ParseEnv& env,
                     std::vector<FillStyle>& fills, std::vector<LineStyle>& lines);

}  // namespace swf
