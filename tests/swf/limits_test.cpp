// Bounds on what a movie's paths may take: edges a shape and a movie hold, path elements a
// frame draws. What lies beyond is reported once and left out; the rest is drawn.
#include <algorithm>

#include "swf/shapecharacter.h"
#include "swf/stage.h"
#include "tests/swf/engine_fixture.h"

using namespace enginetest;
using swftest::Fill;
using swftest::Place;
using swftest::ShapeBuilder;

namespace {

// A filled zigzag of `edges` straight edges inside 100 x 100 px (2000 x 2000 twips).
ShapeBuilder zigzag(int edges, bool withLine = false) {
    ShapeBuilder s;
    const int f = s.addFill(Fill::solid({0, 0, 255, 255}));
    s.moveTo(0, 0).fill1(f);
    if (withLine) s.line(s.addLine(swftest::Line{20, {0, 0, 0, 255}}));
    for (int i = 1; i <= edges; ++i) s.lineTo(i % 2 ? 2000 : 0, i % 2000);
    return s;
}

size_t fillElements(const swf::Movie& m, uint16_t id) {
    auto shape = std::dynamic_pointer_cast<swf::ShapeCharacter>(m.dictionary().get(id));
    if (!shape) return 0;
    size_t n = 0;
    for (const auto& layer : shape->layers())
        for (const auto& part : layer.fillParts) n += size_t(part.path.elementCount());
    return n;
}

int countOf(const Reports& r, const std::string& part) {
    return int(std::count_if(r.lines->begin(), r.lines->end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

}  // namespace

// A shape stops at its bound, all shapes together at the movie's; one report says so.
TEST(Limits, EdgesOfAShapeAndOfAMovieAreBounded) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    const int edges[] = {150, 100, 100, 10};
    for (int i = 0; i < 4; ++i)
        w.defineShape(3, uint16_t(i + 1), swftest::pxRect(0, 0, 100, 100), zigzag(edges[i]));
    w.showFrame();
    w.end();
    Reports r;
    swf::LoadLimits limits;
    limits.maxShapeEdges = 100;
    limits.maxMovieEdges = 250;
    auto movie = parse(w.finish(), r, limits);
    // Each edge is one path element after the contour's move (and a closing line).
    EXPECT_LE(fillElements(*movie, 1), 102u);  // cut at the shape's bound
    EXPECT_GE(fillElements(*movie, 1), 100u);
    EXPECT_GE(fillElements(*movie, 2), 100u);  // whole: 150 of the movie's 250 left
    EXPECT_LE(fillElements(*movie, 3), 52u);   // the 50 left
    EXPECT_EQ(fillElements(*movie, 4), 0u);    // nothing left
    EXPECT_EQ(countOf(r, "edges beyond are not drawn"), 1) << r.all();
}

// With the real bounds: a shape of more edges than a shape may hold shows its first ones and
// everything else of the movie is drawn.
TEST(Limits, AShapeOfTooManyEdgesLeavesTheRestOfTheMovieDrawn) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineShape(3, 1, swftest::pxRect(0, 0, 100, 100),
                  zigzag(int(swf::EdgeBudget::kPerShape) + 1000));
    w.defineRect(2, swftest::pxRect(60, 60, 40, 40), {255, 0, 0, 255});
    w.place2(Place::at(1, 1));
    w.place2(Place::at(2, 2));
    w.showFrame();
    w.end();
    Playing p(w.finish(swftest::Compression::Zlib));
    const QImage img = p.render(100, 100);
    EXPECT_EQ(img.pixel(80, 80), qRgb(255, 0, 0));
    EXPECT_EQ(qBlue(img.pixel(50, 10)), 255);  // the shape's first edges are there
    EXPECT_EQ(countOf(p.reports, "edges beyond are not drawn"), 1) << p.reports.all();
}

// A frame placing one shape many times stops drawing at the frame's path budget: the items
// below it are drawn, the report comes once however often the frame is drawn.
TEST(Limits, AFrameDrawsAtMostItsPathBudget) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    w.defineShape(3, 2, swftest::pxRect(0, 0, 100, 100), zigzag(2000, true));
    w.place2(Place::at(1, 1));
    constexpr int kPlaced = 600;  // 600 x 4000 elements: past the budget
    for (int i = 0; i < kPlaced; ++i) w.place2(Place::at(uint16_t(i + 2), 2));
    w.showFrame();
    w.end();
    Playing p(w.finish(swftest::Compression::Zlib));
    const swf::FrameSnapshot s = p.player.snapshot();
    EXPECT_TRUE(s.pathsCut);
    ASSERT_GT(s.items.size(), 100u);
    EXPECT_LT(s.items.size(), size_t(kPlaced));
    EXPECT_EQ(s.items.front().character->id(), 1);
    size_t elements = 0;
    for (const auto& item : s.items) elements += item.character->pathElements();
    EXPECT_LE(elements, swf::Stage::kFramePathElements);
    p.player.snapshot();
    EXPECT_EQ(countOf(p.reports, "path elements"), 1) << p.reports.all();
}
