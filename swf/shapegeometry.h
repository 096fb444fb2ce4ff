#pragma once

#include <QPainterPath>
#include <cstdint>
#include <vector>

#include "swf/shaperecords.h"

namespace swf {

struct Point32 {
    int32_t x = 0, y = 0;  // twips
    bool operator==(const Point32&) const = default;
};

struct Edge {
    Point32 from, ctrl, to;
    bool curve = false;  // a straight edge keeps its midpoint as ctrl
};

// The edges drawn with one style, as a list of contours (fills) or runs (lines). Each entry
// is an edge index shifted left by one, with the low bit set when the edge runs backwards.
struct StyledEdges {
    uint32_t style = 0;  // 0-based index into the layer's style array
    std::vector<std::vector<uint32_t>> contours;
};

// One set of style arrays and the edges drawn with them: fills first, then lines.
struct ShapeLayer {
    std::vector<StyledEdges> fills;
    std::vector<StyledEdges> lines;
};

// Edges and how they join, in twips. endEdges is empty for a still shape; for a morph shape
// it holds the end position of each edge.
struct ShapeGeometry {
    std::vector<Edge> edges;
    std::vector<Edge> endEdges;
    std::vector<ShapeLayer> layers;
};

// Edges of a still shape. Fill edges are sorted per style (fill0 edges reversed, so the
// fill lies on one side) and linked into closed contours.
ShapeGeometry geometryFromRecords(const std::vector<ShapeRecord>& records);
// Start records give the styles and joins; end records only the end positions of the same
// edges, matched in order. Edges the end shape lacks stay where they start.
ShapeGeometry morphGeometry(const std::vector<ShapeRecord>& start,
                            const std::vector<ShapeRecord>& end);

// Paths at morph position t (0 = start, 1 = end; ignored for still shapes), in twips.
QPainterPath fillPath(const ShapeGeometry& g, const StyledEdges& s, double t);
// closeLoops: a run that ends where it began is closed, so its ends are joined, not capped.
QPainterPath linePath(const ShapeGeometry& g, const StyledEdges& s, double t, bool closeLoops);

// Computes the bounds Qt caches lazily inside a path, so that paths shared between threads
// are only read once built.
void settlePath(const QPainterPath& path);

}  // namespace swf
