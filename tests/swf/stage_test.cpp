#include "swf/stage.h"

#include "swf/renderworker.h"
#include "tests/swf/engine_fixture.h"

using namespace enginetest;
using swftest::Place;

namespace {

swftest::SwfWriter stage100() {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    return w;
}

// The movie fills the target exactly, whatever its aspect: a square in the top-left
// quarter of a 100 x 100 stage covers the top-left quarter of a 300 x 100 image.
TEST(Stage, ExactFitStretchesTheStageToTheImage) {
    swftest::SwfWriter w = stage100();
    w.defineRect(1, swftest::pxRect(0, 0, 50, 50), {0, 0, 255, 255});
    w.place2(Place::at(1, 1));
    w.showFrame();
    Playing p(w.finish());
    QImage img = p.render(300, 100);
    EXPECT_PIXEL(img, 5, 5, Qt::blue);
    EXPECT_PIXEL(img, 145, 45, Qt::blue);
    EXPECT_PIXEL(img, 155, 45, Qt::white);
    EXPECT_PIXEL(img, 145, 55, Qt::white);
}

// Every tile is drawn over its own pixels whatever the image's format: squares past the first
// tiles land where they belong in 16- and 32-bit images alike.
TEST(Stage, TilesLandInPlaceInEveryFormat) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 600, 200), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 20, 20), {0, 0, 255, 255});
    w.place2(Place::at(1, 1, swftest::translate(300 * 20, 100 * 20)));
    w.place2(Place::at(2, 1, swftest::translate(550 * 20, 170 * 20)));
    w.showFrame();
    Playing p(w.finish());
    for (QImage::Format f : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                             QImage::Format_RGB16, QImage::Format_RGB888}) {
        QImage img(600, 200, f);
        p.player.render(img);
        SCOPED_TRACE(int(f));
        for (QPoint blue : {QPoint(310, 110), QPoint(560, 180)})
            EXPECT_EQ(img.pixelColor(blue), QColor(Qt::blue)) << blue.x();
        for (QPoint white : {QPoint(290, 110), QPoint(10, 110), QPoint(560, 160), QPoint(5, 5)})
            EXPECT_EQ(img.pixelColor(white), QColor(Qt::white)) << white.x();
    }
}

// A stage whose rectangle does not start at 0 maps its own origin to the image corner.
TEST(Stage, StageOriginIsTheImageCorner) {
    swftest::SwfWriter w(8, swftest::pxRect(100, 100, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(100, 100, 10, 10), {0, 0, 255, 255});
    w.place2(Place::at(1, 1));
    w.showFrame();
    Playing p(w.finish());
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 5, 5, Qt::blue);
    EXPECT_PIXEL(img, 15, 15, Qt::white);
}

// Matrices concatenate down the sprite tree and colour transforms compose.
TEST(Stage, NestedMatricesAndColourTransforms) {
    swftest::SwfWriter w = stage100();
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 255, 255, 255});
    swftest::TagList inner;
    Place ip = Place::at(1, 1, swftest::scaleRotate(2, 2, 0, 0, 0));  // 20 x 20 px
    ip.hasCx = true;
    ip.cx.bMul = 0;  // drop blue
    inner.place2(ip);
    inner.showFrame();
    inner.end();
    w.defineSprite(2, inner);
    Place op = Place::at(1, 2, swftest::translate(40 * 20, 40 * 20));
    op.hasCx = true;
    op.cx.gMul = 0;  // drop green: white becomes red
    w.place2(op);
    Place half = Place::at(2, 2, swftest::translate(0, 0));
    half.hasCx = true;
    half.cx.aMul = 128;  // half transparent yellow over white
    w.place2(half);
    w.showFrame();
    Playing p(w.finish());
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 45, 45, Qt::red);
    EXPECT_PIXEL(img, 58, 58, Qt::red);
    EXPECT_PIXEL(img, 62, 62, Qt::white);
    EXPECT_PIXEL(img, 10, 10, QColor(255, 255, 127));
}

TEST(Stage, ComposedColourTransform) {
    swf::ColorTransform parent, child;
    parent.rMul = 128;
    parent.rAdd = 10;
    child.rMul = 512;
    child.rAdd = 20;
    swf::ColorTransform c = swf::compose(parent, child);
    EXPECT_EQ(c.rMul, 256);
    EXPECT_EQ(c.rAdd, 20);  // 20 * 0.5 + 10
    EXPECT_EQ(c.gMul, 256);
}

// A clip layer at depth 1 reaching depth 2 masks depth 2 only: depth 3 draws in full.
TEST(Stage, ClipLayerMasksTheDepthsItCovers) {
    swftest::SwfWriter w = stage100();
    w.defineRect(1, swftest::pxRect(0, 0, 50, 100), {0, 0, 0, 255});     // the mask: left half
    w.defineRect(2, swftest::pxRect(0, 0, 100, 50), {255, 0, 0, 255});   // top band
    w.defineRect(3, swftest::pxRect(0, 50, 100, 50), {0, 0, 255, 255});  // bottom band
    Place mask = Place::at(1, 1);
    mask.clipDepth = 2;
    w.place2(mask);
    w.place2(Place::at(2, 2));
    w.place2(Place::at(3, 3));
    w.showFrame();
    Playing p(w.finish());
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 25, 25, Qt::red);
    EXPECT_PIXEL(img, 75, 25, Qt::white);  // masked out, and the mask itself is not drawn
    EXPECT_PIXEL(img, 25, 75, Qt::blue);
    EXPECT_PIXEL(img, 75, 75, Qt::blue);
}

// A sprite as a mask clips by everything on it; a mask inside a sprite clips only there.
TEST(Stage, SpriteMaskAndMaskInsideASprite) {
    swftest::SwfWriter w = stage100();
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {0, 0, 0, 255});
    w.defineRect(2, swftest::pxRect(0, 0, 100, 100), {255, 0, 0, 255});
    swftest::TagList maskSprite;  // two squares: (0,0) and (20,0) px
    maskSprite.place2(Place::at(1, 1));
    maskSprite.place2(Place::at(2, 1, swftest::translate(400, 0)));
    maskSprite.showFrame();
    maskSprite.end();
    w.defineSprite(3, maskSprite);
    Place mask = Place::at(1, 3);
    mask.clipDepth = 5;
    w.place2(mask);
    w.place2(Place::at(2, 2));
    w.showFrame();
    Playing p(w.finish());
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 5, 5, Qt::red);
    EXPECT_PIXEL(img, 15, 5, Qt::white);
    EXPECT_PIXEL(img, 25, 5, Qt::red);
    EXPECT_PIXEL(img, 50, 50, Qt::white);
}

// Low quality draws without antialiasing: a slanted edge has no blended pixels.
TEST(Stage, QualityChoosesAntialiasing) {
    swftest::SwfWriter w = stage100();
    w.defineRect(1, swftest::pxRect(0, 0, 60, 60), {0, 0, 0, 255});
    w.place2(Place::at(1, 1, swftest::scaleRotate(1, 1, 0.3, 30 * 20, 0)));
    w.showFrame();
    Playing p(w.finish());
    auto blended = [&](const char* q) {
        p.player.setQuality2(q);
        QImage img = p.render(100, 100);
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                QColor c = img.pixelColor(x, y);
                if (c.red() > 20 && c.red() < 235) ++n;
            }
        return n;
    };
    EXPECT_GT(blended("High"), 50);
    EXPECT_GT(blended("Medium"), 50);
    EXPECT_EQ(blended("low"), 0);
}

TEST(Stage, RenderWorkerPaintsTheSameFrameOffThread) {
    swftest::SwfWriter w = stage100();
    w.defineRect(1, swftest::pxRect(10, 10, 30, 30), {0, 128, 0, 255});
    w.place2(Place::at(1, 1));
    w.showFrame();
    Playing p(w.finish());
    QImage direct = p.render(64, 48);
    swf::RenderWorker worker;
    uint64_t serial = 99;
    EXPECT_TRUE(worker.latest(&serial).isNull());
    EXPECT_EQ(serial, 0u);
    worker.submit(p.player.snapshot(), QSize(64, 48), p.player.quality());
    worker.submit(p.player.snapshot(), QSize(64, 48), p.player.quality());
    worker.waitIdle();
    QImage img = worker.latest(&serial);
    EXPECT_EQ(serial, 2u);
    ASSERT_EQ(img.size(), direct.size());
    EXPECT_EQ(img.convertToFormat(direct.format()), direct);
}

// A dropped picture stays gone, also when a frame submitted before was still being painted,
// and the next frame after it is painted whole.
TEST(Stage, RenderWorkerDropLetsGoOfThePictureUntilTheNextFrame) {
    swftest::SwfWriter w = stage100();
    w.defineRect(1, swftest::pxRect(10, 10, 30, 30), {0, 128, 0, 255});
    w.place2(Place::at(1, 1));
    w.showFrame();
    Playing p(w.finish());
    const QImage direct = p.render(64, 48);
    swf::RenderWorker worker;
    worker.drop();  // before anything was painted: no thread is started for it
    EXPECT_TRUE(worker.latest().isNull());
    for (int round = 0; round < 3; ++round) {
        worker.submit(p.player.snapshot(), QSize(64, 48), p.player.quality());
        worker.drop();
        EXPECT_TRUE(worker.latest().isNull()) << round;
        worker.waitIdle();
        EXPECT_TRUE(worker.latest().isNull()) << round;
        EXPECT_TRUE(worker.takeChange().isEmpty()) << round;
    }
    worker.submit(p.player.snapshot(), QSize(64, 48), p.player.quality());
    worker.waitIdle();
    EXPECT_EQ(worker.takeChange(), QRect(0, 0, 64, 48));
    ASSERT_EQ(worker.latest().size(), direct.size());
    EXPECT_EQ(worker.latest().convertToFormat(direct.format()), direct);
}

}  // namespace

namespace {

// The placement's ratio reaches the morph shape: a square sliding from the left edge to the
// right edge, shown at ratio 0, half and full.
TEST(Stage, PlacementRatioDrivesAMorph) {
    swftest::SwfWriter w = stage100();
    swftest::ShapeBuilder start, end;
    start.rect(swftest::pxRect(0, 40, 20, 20), 1);
    end.moveTo(80 * 20, 40 * 20)
        .lineTo(100 * 20, 40 * 20)
        .lineTo(100 * 20, 60 * 20)
        .lineTo(80 * 20, 60 * 20)
        .lineTo(80 * 20, 40 * 20);
    swftest::Fill red = swftest::Fill::solid({255, 0, 0, 255});
    swftest::Fill blue = swftest::Fill::solid({0, 0, 255, 255});
    w.defineMorphShape(1, swftest::pxRect(0, 40, 20, 20), swftest::pxRect(80, 40, 20, 20),
                       {{red, blue}}, {}, start, end);
    for (int ratio : {0, 32768, 65535}) {
        Place p = Place::at(1, 1);
        p.move = ratio != 0;
        p.charId = ratio == 0 ? 1 : -1;
        p.ratio = ratio;
        w.place2(p);
        w.showFrame();
    }
    w.end();
    Playing p(w.finish());
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
    QImage first = p.render(100, 100);
    EXPECT_PIXEL(first, 10, 50, Qt::red);
    p.player.gotoFrame(1);
    QImage middle = p.render(100, 100);
    EXPECT_PIXEL(middle, 50, 50, QColor(128, 0, 127));
    EXPECT_PIXEL(middle, 10, 50, Qt::white);
    p.player.gotoFrame(2);
    QImage last = p.render(100, 100);
    EXPECT_PIXEL(last, 90, 50, Qt::blue);
    EXPECT_PIXEL(last, 50, 50, Qt::white);
}

// Text through the writer's device font and edit text shows ink inside its field only.
TEST(Stage, EditTextWithADeviceFont) {
    swftest::SwfWriter w = stage100();
    w.defineDeviceFont(1, "_sans");
    w.defineEditText(2, swftest::pxRect(0, 0, 100, 40), "WWW", 1, 30 * 20, {0, 0, 0, 255});
    w.place2(Place::at(1, 2));
    w.showFrame();
    w.end();
    Playing p(w.finish());
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
    QImage img = p.render(100, 100);
    int inkTop = 0, inkBottom = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (img.pixelColor(x, y).red() < 128) ++(y < 40 ? inkTop : inkBottom);
    EXPECT_GT(inkTop, 50);
    EXPECT_EQ(inkBottom, 0);
}

}  // namespace

// A fill drawn as the bitmap itself (a clipped bitmap on exactly its own rectangle) puts the
// painter back for the fills after it in the same shape.
TEST(Stage, AFillAfterABitmapDrawnWholeLandsInPlace) {
    swftest::SwfWriter w = stage100();
    w.defineBitsLossless2(1, 2, 2, {0xffff0000u, 0xff00ff00u, 0xff00ff00u, 0xffff0000u});
    swftest::ShapeBuilder s;
    const int bitmap = s.addFill(swftest::Fill::bitmap(1, swftest::scaleRotate(200, 200, 0, 0, 0)));
    const int blue = s.addFill(swftest::Fill::solid({0, 0, 255, 255}));
    s.rect({0, 400, 0, 400}, bitmap).rect({600, 1000, 0, 400}, blue);
    w.defineShape(3, 2, swftest::pxRect(0, 0, 50, 20), s);
    w.place2(Place::at(1, 2, swftest::translate(200, 200)));
    w.showFrame();
    Playing p(w.finish());
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 11, 11, Qt::red);
    EXPECT_PIXEL(img, 50, 20, Qt::blue);
    EXPECT_PIXEL(img, 65, 20, Qt::white);
    EXPECT_PIXEL(img, 50, 40, Qt::white);
}
