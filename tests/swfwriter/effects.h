#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/swfwriter/swfwriter.h"

// Writer additions for the effects of version 8 movies: filter lists, blend modes, cached
// bitmaps, PlaceObject3 with every field, scaling grids and buttons with their effects.
namespace swftest {

// One FILTER record, as the file lays it out (kind byte first).
struct FilterBytes {
    Bytes bytes;
};

namespace filter {
struct Shadow {  // drop shadow, glow and the geometry of the bevels
    Rgba color{0, 0, 0, 255};
    double blurX = 4, blurY = 4, angle = 0, distance = 0, strength = 1;
    bool inner = false, knockout = false, compositeSource = true, onTop = false;
    int passes = 1;
};
FilterBytes dropShadow(const Shadow& s);
FilterBytes blur(double blurX, double blurY, int passes);
FilterBytes glow(const Shadow& s);
FilterBytes bevel(Rgba shadow, Rgba highlight, const Shadow& s);
// Gradient glow (kind 4) or gradient bevel (kind 7).
FilterBytes gradient(int kind, const std::vector<std::pair<uint8_t, Rgba>>& stops, const Shadow& s);
FilterBytes convolution(int columns, int rows, float divisor, float bias,
                        const std::vector<float>& matrix, Rgba defaultColor, bool clamp,
                        bool preserveAlpha);
FilterBytes colorMatrix(const std::array<float, 20>& m);
}  // namespace filter

Bytes filterList(const std::vector<FilterBytes>& filters);

// PlaceObject3 with every field it can carry.
struct Place3 : Place {
    std::string className;  // written with its flag
    bool hasImage = false;  // the flag alone
    std::vector<FilterBytes> filters;
    int blend = -1;  // the file's value, -1: none
    int cacheAsBitmap = -1;
    std::optional<Rgba> background;
};
void place3(TagList& t, const Place3& p);

// DefineScalingGrid (78).
void defineScalingGrid(TagList& t, uint16_t charId, const Rect& grid);

// DefineButton2 records with colour transforms, filters and blend modes.
struct ButtonRecord2 {
    uint8_t states = 1;
    uint16_t charId = 0, depth = 1;
    swf::Matrix matrix;
    swf::ColorTransform cx;
    std::vector<FilterBytes> filters;  // written with the flag when not empty
    int blend = -1;
};
void defineButton2(TagList& t, uint16_t id, const std::vector<ButtonRecord2>& records);
// DefineButton (7) without actions: records of states, ids, depths and matrices.
void defineButton1(TagList& t, uint16_t id, const std::vector<ButtonRecord2>& records);
// DefineButtonCxform (23).
void defineButtonCxform(TagList& t, uint16_t buttonId, const swf::ColorTransform& cx);

}  // namespace swftest
