#include "swf/morphshape.h"

#include <algorithm>

#include "swf/bitreader.h"
#include "swf/extent.h"
#include "swf/shapecharacter.h"
#include "swf/shapepaint.h"

namespace swf {

MorphShape::MorphShape(uint16_t id, Rect startBounds, Rect endBounds, ShapeGeometry geometry,
                       Styles start, Styles end)
    : Character(id),
      startBounds_(startBounds),
      endBounds_(endBounds),
      geometry_(std::move(geometry)),
      start_(std::move(start)),
      end_(std::move(end)) {
    QRectF box;
    for (const auto* edges : {&geometry_.edges, &geometry_.endEdges})
        for (const Edge& e : *edges)
            for (const Point32& pt : {e.from, e.ctrl, e.to})
                box = box.united(QRectF(pt.x, pt.y, 1, 1));
    addFill(extent_, box);
    for (const auto* lines : {&start_.lines, &end_.lines})
        for (const LineStyle& line : *lines) addStroke(extent_, box, line);
}

std::shared_ptr<const MorphShape::Frame> MorphShape::build(uint16_t ratio) const {
    const double t = ratio / 65535.0;
    auto f = std::make_shared<Frame>();
    for (size_t i = 0; i < start_.fills.size() && i < end_.fills.size(); ++i)
        f->styles.fills.push_back(FillStyle::lerp(start_.fills[i], end_.fills[i], t));
    for (size_t i = 0; i < start_.lines.size() && i < end_.lines.size(); ++i)
        f->styles.lines.push_back(LineStyle::lerp(start_.lines[i], end_.lines[i], t));
    std::vector<QPainterPath> filled;
    for (const ShapeLayer& layer : geometry_.layers) {
        for (const StyledEdges& s : layer.fills) {
            f->fills.emplace_back(fillPath(geometry_, s, t), s.style);
            filled.push_back(f->fills.back().first);
        }
        for (const StyledEdges& s : layer.lines) {
            bool close = s.style < f->styles.lines.size() && !f->styles.lines[s.style].noClose;
            f->lines.emplace_back(linePath(geometry_, s, t, close), s.style);
        }
    }
    f->outline = unitePaths(filled);
    settlePath(f->outline);
    for (const auto& part : f->fills) settlePath(part.first);
    for (const auto& part : f->lines) settlePath(part.first);
    return f;
}

std::shared_ptr<const MorphShape::Frame> MorphShape::frame(uint16_t ratio) const {
    std::lock_guard lock(cacheMutex_);
    auto hit = std::find_if(cache_.begin(), cache_.end(),
                            [ratio](const auto& e) { return e.first == ratio; });
    if (hit != cache_.end()) {
        std::rotate(cache_.begin(), hit, hit + 1);
        return cache_.front().second;
    }
    if (cache_.size() == kCachedFrames) cache_.pop_back();
    cache_.insert(cache_.begin(), {ratio, build(ratio)});
    return cache_.front().second;
}

void MorphShape::draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
                      const DrawOptions& opt) const {
    auto f = frame(ratio);
    for (const auto& [path, style] : f->fills)
        if (style < f->styles.fills.size()) paintFill(p, path, f->styles.fills[style], cx, opt);
    for (const auto& [path, style] : f->lines)
        if (style < f->styles.lines.size()) paintLine(p, path, f->styles.lines[style], cx, opt);
}

QPainterPath MorphShape::outline(uint16_t ratio) const {
    return frame(ratio)->outline;
}

Rect MorphShape::bounds() const {
    return {
        std::min(startBounds_.xMin, endBounds_.xMin), std::max(startBounds_.xMax, endBounds_.xMax),
        std::min(startBounds_.yMin, endBounds_.yMin), std::max(startBounds_.yMax, endBounds_.yMax)};
}

namespace {

bool readMorphStyles(BitReader& r, int version, const ParseEnv& env, MorphShape::Styles& start,
                     MorphShape::Styles& end) {
    unsigned nFills = r.u8();
    if (nFills == 0xff) nFills = r.u16();
    for (unsigned i = 0; i < nFills && r.ok(); ++i) {
        FillStyle a, b;
        if (!FillStyle::readMorph(r, env, a, b)) break;
        start.fills.push_back(std::move(a));
        end.fills.push_back(std::move(b));
    }
    unsigned nLines = r.u8();
    if (nLines == 0xff) nLines = r.u16();
    for (unsigned i = 0; i < nLines && r.ok(); ++i) {
        LineStyle a, b;
        if (!LineStyle::readMorph(r, version, env, a, b)) break;
        start.lines.push_back(std::move(a));
        end.lines.push_back(std::move(b));
    }
    return r.ok();
}

bool readEdges(BitReader& r, std::vector<ShapeRecord>& out, std::string* error,
               EdgeBudget* budget) {
    unsigned bits = r.u8();
    if (!r.ok()) {
        *error = "edges missing";
        return false;
    }
    return readShapeRecords(r, bits >> 4, bits & 0x0f, {}, out, error, budget);
}

}  // namespace

ParseResult parseMorphShape(int version, std::span<const uint8_t> body, const ParseEnv& env) {
    BitReader r(body);
    uint16_t id = r.u16();
    Rect startBounds = r.rect();
    Rect endBounds = r.rect();
    if (version >= 2) {
        r.rect();
        r.rect();
        r.u8();
    }
    uint32_t offset = r.u32();
    size_t endAt = r.pos() + offset;
    auto fail = [id](const std::string& what) {
        return ParseResult{nullptr, "morph shape " + std::to_string(id) + ": " + what};
    };
    if (!r.ok()) return fail("header cut short");
    if (endAt > body.size()) return fail("end edges offset out of range");
    MorphShape::Styles start, end;
    if (!readMorphStyles(r, version, env, start, end)) return fail("styles cut short");
    if (offset != 0 && r.pos() > endAt) return fail("styles run into the end edges");
    std::vector<ShapeRecord> startRecs, endRecs;
    std::string error;
    if (offset == 0) {
        // Real files write 0 here: the end edges then follow the start edges' end record.
        BitReader edges(body.subspan(r.pos()));
        readEdges(edges, startRecs, &error, env.edges);
        if (edges.ok() && !edges.atEnd()) readEdges(edges, endRecs, &error, env.edges);
        if (endRecs.empty()) endRecs = startRecs;  // nothing to morph to: the shape stays
    } else {
        BitReader startEdges(body.subspan(r.pos(), endAt - r.pos()));
        BitReader endEdges(body.subspan(endAt));
        readEdges(startEdges, startRecs, &error, env.edges);
        readEdges(endEdges, endRecs, &error, env.edges);
    }
    if (startRecs.empty() && !error.empty()) return fail(error);
    ShapeGeometry g = morphGeometry(startRecs, endRecs);
    auto shape = std::make_shared<MorphShape>(id, startBounds, endBounds, std::move(g),
                                              std::move(start), std::move(end));
    return {shape,
            error.empty() ? std::string() : "morph shape " + std::to_string(id) + ": " + error};
}

}  // namespace swf
