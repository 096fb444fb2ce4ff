#include "swf/shapes.h"

#include <unordered_map>

#include "swf/bitreader.h"
#include "swf/morphshape.h"
#include "swf/shapecharacter.h"
#include "swf/shapegeometry.h"
#include "swf/shaperecords.h"

namespace swf {
namespace {

int shapeVersion(int code) {
    switch (code) {
        case 2:
            return 1;
        case 22:
            return 2;
        case 32:
            return 3;
        case 83:
            return 4;
        default:
            return 0;
    }
}

// For each fill of a layer (in drawing order), the edges it shares with a fill drawn after
// it: conflation seams show there.
std::vector<std::vector<uint32_t>> sharedEdges(const ShapeLayer& layer) {
    std::unordered_map<uint32_t, size_t> lastFill;  // edge index: the last fill using it
    for (size_t f = 0; f < layer.fills.size(); ++f)
        for (const auto& contour : layer.fills[f].contours)
            for (uint32_t ref : contour) lastFill[ref >> 1] = f;
    std::vector<std::vector<uint32_t>> shared(layer.fills.size());
    for (size_t f = 0; f < layer.fills.size(); ++f)
        for (const auto& contour : layer.fills[f].contours)
            for (uint32_t ref : contour)
                if (lastFill[ref >> 1] > f) shared[f].push_back(ref);
    return shared;
}

std::vector<ShapeCharacter::Layer> buildLayers(const ShapeGeometry& g,
                                               std::vector<ShapeCharacter::Layer> styles,
                                               Qt::FillRule rule) {
    for (size_t i = 0; i < g.layers.size() && i < styles.size(); ++i) {
        ShapeCharacter::Layer& layer = styles[i];
        const auto shared = sharedEdges(g.layers[i]);
        for (size_t f = 0; f < g.layers[i].fills.size(); ++f) {
            const StyledEdges& s = g.layers[i].fills[f];
            QPainterPath path = fillPath(g, s, 0);
            path.setFillRule(rule);
            QPainterPath seam;
            if (!shared[f].empty()) seam = linePath(g, {s.style, {shared[f]}}, 0, false);
            layer.fillParts.push_back({path, s.style, seam});
        }
        for (const StyledEdges& s : g.layers[i].lines) {
            bool close = s.style < layer.lines.size() && !layer.lines[s.style].noClose;
            layer.lineParts.push_back({linePath(g, s, 0, close), s.style, {}});
        }
    }
    return styles;
}

ParseResult parseDefineShape(int version, std::span<const uint8_t> body, const ParseEnv& env) {
    BitReader r(body);
    uint16_t id = r.u16();
    Rect bounds = r.rect();
    Qt::FillRule rule = Qt::OddEvenFill;
    if (version >= 4) {
        r.rect();  // edge bounds
        unsigned flags = r.u8();
        if (flags & 0x04) rule = Qt::WindingFill;
    }
    std::vector<ShapeCharacter::Layer> styles(1);
    readStyleArrays(r, version, env, styles[0].fills, styles[0].lines);
    unsigned bits = r.u8();
    if (!r.ok()) return {nullptr, "shape " + std::to_string(id) + ": header cut short"};
    // New style arrays belong to DefineShape2 and up; a DefineShape that has them anyway
    // gets them read too rather than losing the rest of the shape.
    NewStylesReader more = [&](BitReader& br) {
        styles.emplace_back();
        return readStyleArrays(br, version, env, styles.back().fills, styles.back().lines);
    };
    std::vector<ShapeRecord> records;
    std::string error;
    // A shape cut short still shows what was read; the error comes with it for the report.
    bool complete = readShapeRecords(r, bits >> 4, bits & 0x0f, more, records, &error, env.edges);
    if (!complete) error = "shape " + std::to_string(id) + ": " + error;
    if (!complete && records.empty()) return {nullptr, error};
    ShapeGeometry g = geometryFromRecords(records);
    auto layers = buildLayers(g, std::move(styles), rule);
    return {std::make_shared<ShapeCharacter>(id, bounds, std::move(layers)), error};
}

}  // namespace

ParseResult parseShapeTag(int code, std::span<const uint8_t> body, const ParseEnv& env) {
    if (code == 46 || code == 84) return parseMorphShape(code == 84 ? 2 : 1, body, env);
    int version = shapeVersion(code);
    if (version == 0) return {nullptr, "tag " + std::to_string(code) + " is not a shape"};
    return parseDefineShape(version, body, env);
}

}  // namespace swf
