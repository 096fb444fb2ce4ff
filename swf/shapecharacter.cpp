#include "swf/shapecharacter.h"

#include <QPainter>

#include "swf/extent.h"
#include "swf/shapegeometry.h"
#include "swf/shapepaint.h"

namespace swf {

ShapeCharacter::ShapeCharacter(uint16_t id, Rect bounds, std::vector<Layer> layers)
    : Character(id), bounds_(bounds), layers_(std::move(layers)) {
    for (Layer& layer : layers_)
        for (Part& part : layer.lineParts)
            if (part.style < layer.lines.size())
                part.stroke = strokeOutline(part.path, layer.lines[part.style]);
    for (const Layer& layer : layers_) {
        for (const Part& part : layer.fillParts) {
            settlePath(part.path);
            settlePath(part.seam);
            addFill(extent_, part.path);
        }
        for (const Part& part : layer.lineParts) {
            settlePath(part.path);
            if (part.style < layer.lines.size() && part.path.elementCount() > 0)
                addStroke(extent_, part.path.controlPointRect(), layer.lines[part.style]);
        }
        for (const auto* parts : {&layer.fillParts, &layer.lineParts})
            for (const Part& part : *parts) elements_ += size_t(part.path.elementCount());
    }
}

void ShapeCharacter::draw(QPainter& p, const ColorTransform& cx, uint16_t,
                          const DrawOptions& opt) const {
    for (const Layer& layer : layers_) {
        for (const Part& part : layer.fillParts) {
            if (part.style >= layer.fills.size()) continue;
            paintFill(p, part.path, layer.fills[part.style], cx, opt);
            if (!part.seam.isEmpty()) paintSeam(p, part.seam, layer.fills[part.style], cx, opt);
        }
        for (const Part& part : layer.lineParts) {
            if (part.style < layer.lines.size())
                paintLine(p, part.path, layer.lines[part.style], cx, opt, &part.stroke);
        }
    }
}

QPainterPath ShapeCharacter::outline(uint16_t) const {
    std::call_once(outlineOnce_, [this] {
        std::vector<QPainterPath> paths;
        for (const Layer& layer : layers_)
            for (const Part& part : layer.fillParts) paths.push_back(part.path);
        outline_ = unitePaths(paths);
        settlePath(outline_);
    });
    return outline_;
}

QPainterPath unitePaths(const std::vector<QPainterPath>& paths) {
    if (paths.size() == 1) return paths.front();
    // Exact unions get slow with many parts or long outlines. Past that the parts are
    // overlaid even-odd, which is their union as long as they do not overlap, as the fills
    // of one set of styles never do.
    constexpr size_t kExactParts = 32;
    constexpr int kExactElements = 4000;
    int elements = 0;
    for (const QPainterPath& p : paths) elements += p.elementCount();
    QPainterPath result;
    if (paths.size() <= kExactParts && elements <= kExactElements) {
        result.setFillRule(Qt::WindingFill);
        for (const QPainterPath& p : paths) result = result.united(p);
        return result;
    }
    result.setFillRule(Qt::OddEvenFill);
    for (const QPainterPath& p : paths) result.addPath(p);
    return result;
}

}  // namespace swf
