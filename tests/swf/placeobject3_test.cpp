#include "swf/controltags.h"
#include "swf/stage.h"
#include "tests/swf/effects_fixture.h"

using namespace effectstest;

namespace {

const Rgba kRed{255, 0, 0, 255};

// A placed bitmap carries HasImage and HasCharacter but no class name; with the class-name
// flag the name is read and the placement still holds.
TEST(PlaceObject3, ClassNameOnlyWhenFlagged) {
    swftest::Place3 image;
    image.hasImage = true;
    QImage a = show(rectMovie(kRed, 20, 20, 20, 20, image));
    EXPECT_PIXEL(a, 30, 30, Qt::red);
    swftest::Place3 named;
    named.className = "Ball";
    named.hasImage = true;
    QImage b = show(rectMovie(kRed, 20, 20, 20, 20, named));
    EXPECT_PIXEL(b, 30, 30, Qt::red);
}

TEST(PlaceObject3, EveryFieldIsRead) {
    swftest::Place3 p;
    p.depth = 7;
    p.charId = 3;
    p.filters = {swftest::filter::blur(3, 5, 2),
                 swftest::filter::gradient(7, {{0, kRed}, {255, {0, 0, 255, 255}}}, {})};
    p.blend = 3;
    p.cacheAsBitmap = 1;
    p.visible = 0;
    p.background = Rgba{1, 2, 3, 4};
    swftest::TagList t;
    swftest::place3(t, p);
    const Bytes& tagBytes = t.bytes();
    std::span<const uint8_t> body(tagBytes.data() + 2, tagBytes.size() - 2);
    swf::PlaceObject po;
    std::string error;
    ASSERT_TRUE(swf::parsePlaceObject(70, body, po, &error)) << error;
    EXPECT_EQ(po.depth, 7);
    EXPECT_EQ(po.charId, 3);
    ASSERT_TRUE(po.filters);
    ASSERT_EQ(po.filters->size(), 2u);
    const swf::Filter& blur = (*po.filters)[0];
    EXPECT_EQ(blur.kind, swf::Filter::Kind::Blur);
    EXPECT_DOUBLE_EQ(blur.blurX, 3);
    EXPECT_DOUBLE_EQ(blur.blurY, 5);
    EXPECT_EQ(blur.passes, 2);
    const swf::Filter& bevel = (*po.filters)[1];
    EXPECT_EQ(bevel.kind, swf::Filter::Kind::GradientBevel);
    ASSERT_EQ(bevel.gradient.size(), 2u);
    EXPECT_EQ(bevel.gradient[1].ratio, 255);
    EXPECT_EQ(po.blend, swf::BlendMode::Multiply);
    EXPECT_EQ(po.cacheAsBitmap, true);
    EXPECT_EQ(po.visible, false);
    EXPECT_EQ(po.background, (Rgba{1, 2, 3, 4}));
    // Cut anywhere, the placement is either refused with a reason or kept with what was read.
    for (size_t n = 0; n < body.size(); ++n) {
        swf::PlaceObject cut;
        std::string why;
        if (!swf::parsePlaceObject(70, body.first(n), cut, &why)) {
            EXPECT_FALSE(why.empty());
        }
    }
}

// The visible flag hides an object; an opaque background fills a cached object's bounds.
TEST(PlaceObject3, VisibleFlagAndOpaqueBackground) {
    swftest::Place3 hidden;
    hidden.visible = 0;
    EXPECT_PIXEL(show(rectMovie(kRed, 20, 20, 20, 20, hidden)), 30, 30, Qt::white);
    // A square ring (a hole 10 px wide in its middle), cached on a green background.
    swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
    m.setBackground({255, 255, 255, 255});
    swftest::ShapeBuilder ring;
    int fill = ring.addFill(swftest::Fill::solid(kRed));
    ring.rect(pxRect(20, 20, 30, 30), fill).rect(pxRect(30, 30, 10, 10), fill);
    m.defineShape(3, 1, pxRect(20, 20, 30, 30), ring);
    swftest::Place3 cached;
    cached.depth = 1;
    cached.charId = 1;
    cached.cacheAsBitmap = 1;
    cached.background = Rgba{0, 255, 0, 255};
    swftest::place3(m, cached);
    m.showFrame();
    m.end();
    QImage img = show(m.finish());
    EXPECT_PIXEL(img, 25, 25, Qt::red);
    EXPECT_PIXEL(img, 35, 35, Qt::green);
    EXPECT_PIXEL(img, 60, 60, Qt::white);
}

// Sprites defined inside sprites are defined as real files expect.
TEST(DefineSprite, NestedDefinitionIsDefined) {
    swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
    m.setBackground({255, 255, 255, 255});
    m.defineRect(1, pxRect(20, 20, 20, 20), kRed);
    swftest::TagList inner;
    inner.place2(swftest::Place::at(1, 1));
    inner.showFrame();
    inner.end();
    // The inner definition: id 11, one frame, its tags.
    Bytes def{11, 0, 1, 0};
    def.insert(def.end(), inner.bytes().begin(), inner.bytes().end());
    swftest::TagList body;
    body.longTag(39, def);
    body.showFrame();
    body.end();
    m.defineSprite(10, body);
    m.place2(swftest::Place::at(1, 11));
    m.showFrame();
    m.end();
    enginetest::Playing p(m.finish());
    EXPECT_PIXEL(p.render(100, 100), 30, 30, Qt::red);
    EXPECT_FALSE(p.reports.has("nested")) << p.reports.all();
}

}  // namespace
