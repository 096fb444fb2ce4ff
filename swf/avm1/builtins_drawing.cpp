// The drawing methods of MovieClip: paths in the clip's space, drawn under its children by
// the shape painter.
#include <cmath>

#include "swf/avm1/builtins.h"
#include "swf/avm1/clip.h"
#include "swf/shapegeometry.h"

namespace swf::avm1 {
namespace {

constexpr size_t kMaxDrawingParts = 20000;  // committed paths of one clip

ClipObject* clipOf(CallArgs& c) {
    return dynamic_cast<ClipObject*>(c.self.object());
}

Rgba colour(Vm& vm, const Value& rgb, const Value& alpha) {
    uint32_t c = toUint32(vm.toNumber(rgb));
    double a = alpha.isUndefined() ? 100 : vm.toNumber(alpha);
    if (std::isnan(a)) a = 100;
    return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c),
            uint8_t(std::clamp(a, 0.0, 100.0) * 255 / 100)};
}

double twips(Vm& vm, const Value& v) {
    double d = vm.toNumber(v) * kTwipsPerPixel;
    return std::isfinite(d) ? std::clamp(d, -1e8, 1e8) : 0;
}

void commitFill(Drawing& d) {
    if (!d.filling || d.fill.isEmpty()) return;
    d.fill.closeSubpath();
    ShapeCharacter::Layer layer;
    FillStyle s = d.fillStyle;
    s.prepare();
    layer.fills.push_back(s);
    layer.fillParts.push_back({d.fill, 0});
    d.layers.push_back(std::move(layer));
    d.fill = QPainterPath();
    d.fill.moveTo(d.pen);
    d.dirty = true;
}

void commitLine(Drawing& d) {
    if (!d.stroking || d.line.elementCount() < 2) return;
    ShapeCharacter::Layer layer;
    layer.lines.push_back(d.lineStyle);
    layer.lineParts.push_back({d.line, 0});
    d.layers.push_back(std::move(layer));
    d.line = QPainterPath();
    d.line.moveTo(d.pen);
    d.dirty = true;
}

bool full(Vm& vm, Drawing& d) {
    if (d.layers.size() < kMaxDrawingParts) return false;
    vm.report("limit-script-drawing", "a clip was drawn with more than " +
                                          std::to_string(kMaxDrawingParts) +
                                          " paths; the rest are not shown");
    return true;
}

Value lineStyle(Vm& vm, CallArgs& c) {
    ClipObject* clip = clipOf(c);
    if (!clip) return Value();
    Drawing& d = clip->drawing;
    commitLine(d);
    if (c.size() == 0 || c.args[0].isUndefined()) {
        d.stroking = false;
        return Value();
    }
    d.lineStyle = LineStyle{};
    double w = vm.toNumber(c.args[0]);
    d.lineStyle.width =
        static_cast<uint16_t>(std::clamp(std::isnan(w) ? 0.0 : w, 0.0, 255.0) * kTwipsPerPixel);
    d.lineStyle.color = colour(vm, c.arg(1), c.arg(2));
    d.stroking = true;
    d.line = QPainterPath();
    d.line.moveTo(d.pen);
    return Value();
}

Value beginFill(Vm& vm, CallArgs& c) {
    ClipObject* clip = clipOf(c);
    if (!clip) return Value();
    Drawing& d = clip->drawing;
    commitFill(d);
    if (c.size() == 0 || c.args[0].isUndefined()) {
        d.filling = false;
        return Value();
    }
    d.fillStyle = FillStyle{};
    d.fillStyle.type = FillStyle::Type::Solid;
    d.fillStyle.color = colour(vm, c.arg(0), c.arg(1));
    d.filling = true;
    d.fill = QPainterPath();
    d.fill.moveTo(d.pen);
    return Value();
}

// beginGradientFill(type, colors, alphas, ratios, matrix): the matrix as {a,b,c,d,tx,ty}
// or as {matrixType:"box", x, y, w, h, r}.
Value beginGradientFill(Vm& vm, CallArgs& c) {
    ClipObject* clip = clipOf(c);
    if (!clip) return Value();
    Drawing& d = clip->drawing;
    commitFill(d);
    auto* colors = dynamic_cast<ArrayObject*>(c.arg(1).object());
    auto* alphas = dynamic_cast<ArrayObject*>(c.arg(2).object());
    auto* ratios = dynamic_cast<ArrayObject*>(c.arg(3).object());
    Object* m = c.arg(4).object();
    if (!colors || !alphas || !ratios || !m) {
        d.filling = false;
        return Value();
    }
    Gradient g;
    g.kind = vm.toString(c.arg(0)) == "radial" ? Gradient::Kind::Radial : Gradient::Kind::Linear;
    size_t n =
        std::min({colors->items.size(), alphas->items.size(), ratios->items.size(), size_t(15)});
    for (size_t i = 0; i < n; ++i) {
        GradientStop s;
        s.color = colour(vm, colors->items[i], alphas->items[i]);
        s.ratio = static_cast<uint8_t>(clampToInt(vm.toNumber(ratios->items[i]), 0, 255));
        g.stops.push_back(s);
    }
    if (vm.toString(vm.get(m, "matrixType")) == "box") {
        double w = twips(vm, vm.get(m, "w")), h = twips(vm, vm.get(m, "h"));
        double r = vm.toNumber(vm.get(m, "r"));
        if (std::isnan(r)) r = 0;
        double sx = w / 32768, sy = h / 32768;
        g.matrix = {sx * std::cos(r),
                    sx * std::sin(r),
                    -sy * std::sin(r),
                    sy * std::cos(r),
                    twips(vm, vm.get(m, "x")) + w / 2,
                    twips(vm, vm.get(m, "y")) + h / 2};
    } else {
        auto part = [&](const char* k) {
            double v = vm.toNumber(vm.get(m, k));
            return std::isfinite(v) ? v : 0;
        };
        // Script matrices map the 1638.4-pixel gradient square to pixels.
        g.matrix = {part("a") * kTwipsPerPixel / kTwipsPerPixel,
                    part("b"),
                    part("c"),
                    part("d"),
                    part("tx") * kTwipsPerPixel,
                    part("ty") * kTwipsPerPixel};
    }
    if (g.stops.empty()) {
        d.filling = false;
        return Value();
    }
    d.fillStyle = FillStyle{};
    d.fillStyle.type = FillStyle::Type::Gradient;
    d.fillStyle.gradient = std::move(g);
    d.filling = true;
    d.fill = QPainterPath();
    d.fill.moveTo(d.pen);
    return Value();
}

Value moveTo(Vm& vm, CallArgs& c) {
    ClipObject* clip = clipOf(c);
    if (!clip) return Value();
    Drawing& d = clip->drawing;
    d.pen = QPointF(twips(vm, c.arg(0)), twips(vm, c.arg(1)));
    if (d.filling) d.fill.moveTo(d.pen);
    if (d.stroking) d.line.moveTo(d.pen);
    return Value();
}

Value lineTo(Vm& vm, CallArgs& c) {
    ClipObject* clip = clipOf(c);
    if (!clip || full(vm, clip->drawing)) return Value();
    Drawing& d = clip->drawing;
    d.pen = QPointF(twips(vm, c.arg(0)), twips(vm, c.arg(1)));
    if (d.filling) d.fill.lineTo(d.pen);
    if (d.stroking) d.line.lineTo(d.pen);
    d.dirty = true;
    return Value();
}

Value curveTo(Vm& vm, CallArgs& c) {
    ClipObject* clip = clipOf(c);
    if (!clip || full(vm, clip->drawing)) return Value();
    Drawing& d = clip->drawing;
    QPointF ctrl(twips(vm, c.arg(0)), twips(vm, c.arg(1)));
    d.pen = QPointF(twips(vm, c.arg(2)), twips(vm, c.arg(3)));
    if (d.filling) d.fill.quadTo(ctrl, d.pen);
    if (d.stroking) d.line.quadTo(ctrl, d.pen);
    d.dirty = true;
    return Value();
}

Value endFill(Vm&, CallArgs& c) {
    ClipObject* clip = clipOf(c);
    if (!clip) return Value();
    commitFill(clip->drawing);
    clip->drawing.filling = false;
    return Value();
}

Value clear(Vm&, CallArgs& c) {
    ClipObject* clip = clipOf(c);
    if (!clip) return Value();
    clip->drawing = Drawing{};
    clip->drawing.dirty = true;
    return Value();
}

}  // namespace

void flushDrawing(ClipObject& clip, Timeline& t) {
    Drawing& d = clip.drawing;
    d.dirty = false;
    std::vector<ShapeCharacter::Layer> layers = d.layers;
    // What is being drawn shows as it is: an open fill closes, an open line ends.
    if (d.filling && !d.fill.isEmpty()) {
        ShapeCharacter::Layer layer;
        FillStyle s = d.fillStyle;
        s.prepare();
        layer.fills.push_back(s);
        QPainterPath closed = d.fill;
        closed.closeSubpath();
        layer.fillParts.push_back({closed, 0});
        layers.push_back(std::move(layer));
    }
    if (d.stroking && d.line.elementCount() > 1) {
        ShapeCharacter::Layer layer;
        layer.lines.push_back(d.lineStyle);
        layer.lineParts.push_back({d.line, 0});
        layers.push_back(std::move(layer));
    }
    if (layers.empty()) {
        t.setDrawing(nullptr);
        return;
    }
    QRectF box;
    for (const auto& l : layers) {
        for (const auto& p : l.fillParts) box = box.united(p.path.boundingRect());
        for (const auto& p : l.lineParts) {
            double w = l.lines.empty() ? 0 : l.lines[0].width / 2.0;
            box = box.united(p.path.boundingRect().adjusted(-w, -w, w, w));
        }
    }
    for (auto& l : layers) {
        for (auto& p : l.fillParts) settlePath(p.path);
        for (auto& p : l.lineParts) settlePath(p.path);
    }
    Rect bounds{
        static_cast<int32_t>(std::floor(box.left())), static_cast<int32_t>(std::ceil(box.right())),
        static_cast<int32_t>(std::floor(box.top())), static_cast<int32_t>(std::ceil(box.bottom()))};
    t.setDrawing(std::make_shared<ShapeCharacter>(0, bounds, std::move(layers)));
}

void installDrawing(Vm& vm) {
    Object* p = vm.clipProto;
    method(vm, p, "lineStyle", lineStyle);
    method(vm, p, "beginFill", beginFill);
    method(vm, p, "beginGradientFill", beginGradientFill);
    method(vm, p, "moveTo", moveTo);
    method(vm, p, "lineTo", lineTo);
    method(vm, p, "curveTo", curveTo);
    method(vm, p, "endFill", endFill);
    method(vm, p, "clear", clear);
}

}  // namespace swf::avm1
