#include <thread>

#include "swf/layercache.h"
#include "swf/stage.h"
#include "tests/swf/effects_fixture.h"

using namespace effectstest;
namespace filter = swftest::filter;

namespace {

// Blurred, shadowed, glowing and multiplied rectangles, one of them under a mask.
Bytes busyMovie() {
    swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
    m.setBackground({255, 255, 255, 255});
    m.defineRect(1, pxRect(10, 10, 30, 30), {255, 0, 0, 255});
    m.defineRect(2, pxRect(30, 30, 40, 25), {0, 128, 255, 255});
    m.defineRect(3, pxRect(0, 45, 100, 20), {0, 0, 0, 255});  // the mask
    filter::Shadow s;
    s.blurX = s.blurY = 6;
    s.distance = 5;
    s.angle = 0.7;
    s.passes = 2;
    swftest::Place3 a;
    a.depth = 1;
    a.charId = 1;
    a.filters = {filter::blur(3, 9, 3), filter::dropShadow(s)};
    swftest::place3(m, a);
    swftest::Place3 mask;
    mask.depth = 2;
    mask.charId = 3;
    mask.clipDepth = 3;
    swftest::place3(m, mask);
    swftest::Place3 b;
    b.depth = 3;
    b.charId = 2;
    b.blend = 3;
    s.color = {0, 200, 0, 255};
    b.filters = {filter::glow(s)};
    swftest::place3(m, b);
    m.showFrame();
    m.end();
    return m.finish();
}

// A frame drawn band by band, each band its own painter, has the pixels of the whole frame:
// layers reach past a band as far as their filters do.
TEST(Layers, BandsGiveTheSamePixelsAsTheWholeFrame) {
    enginetest::Playing p(busyMovie());
    swf::FrameSnapshot snap = p.player.snapshot();
    QImage whole(100, 100, QImage::Format_ARGB32_Premultiplied);
    swf::Stage::paint(snap, whole, swf::Quality::High);
    for (int band : {7, 16, 33}) {
        QImage banded(100, 100, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::magenta);
        for (int y = 0; y < 100; y += band)
            swf::Stage::paint(snap, banded, swf::Quality::High, QRect(0, y, 100, band));
        int differing = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) differing += whole.pixel(x, y) != banded.pixel(x, y);
        EXPECT_EQ(differing, 0) << "bands of " << band;
    }
}

// A filtered object's drawn bounds take in all its filters draw, and nothing is drawn
// outside them.
TEST(Layers, DrawnBoundsGrowByTheFilters) {
    swftest::Place3 place;
    filter::Shadow s;
    s.blurX = s.blurY = 10;  // reaches 5 px
    s.distance = 8;
    s.angle = 0;
    place.filters = {filter::dropShadow(s)};
    enginetest::Playing p(rectMovie({255, 0, 0, 255}, 40, 40, 20, 20, place));
    swf::FrameSnapshot snap = p.player.snapshot();
    ASSERT_EQ(snap.items.size(), 1u);
    QRectF b = swf::drawnBounds(snap.items[0]);
    const double P = swf::kTwipsPerPixel;
    EXPECT_TRUE(
        b.contains(QRectF(40 * P, 40 * P, 20 * P, 20 * P).adjusted(-5 * P, -5 * P, 13 * P, 5 * P)))
        << b.x() / P << "," << b.y() / P << " " << b.width() / P << "x" << b.height() / P;
    QImage img = p.render(100, 100);
    QRect device = QRectF(b.x() / P, b.y() / P, b.width() / P, b.height() / P).toAlignedRect();
    int outside = 0, shadowed = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            bool white = img.pixel(x, y) == qRgb(255, 255, 255);
            if (!device.contains(x, y)) outside += !white;
            if (x >= 60) shadowed += !white;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(shadowed, 20 * 8);
}

// A mask whose edges fall half way through pixels covers those pixels half: the masked red
// shows at half there, against the white stage.
TEST(Layers, MaskEdgesAreAntialiased) {
    swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
    m.setBackground({255, 255, 255, 255});
    m.defineRect(1, swf::Rect{410, 810, 410, 810}, {0, 0, 0, 255});  // 20.5 .. 40.5 px
    m.defineRect(2, pxRect(0, 0, 100, 100), {255, 0, 0, 255});
    swftest::Place mask = swftest::Place::at(1, 1);
    mask.clipDepth = 2;
    m.place2(mask);
    m.place2(swftest::Place::at(2, 2));
    m.showFrame();
    m.end();
    QImage img = show(m.finish());
    const QColor half = overWhite(Qt::red, 0.5);
    EXPECT_PIXEL(img, 20, 30, half);
    EXPECT_PIXEL(img, 40, 30, half);
    EXPECT_PIXEL(img, 30, 20, half);
    EXPECT_PIXEL(img, 21, 30, Qt::red);
    EXPECT_PIXEL(img, 19, 30, Qt::white);
    EXPECT_PIXEL(img, 41, 30, Qt::white);
}

// A group's layer is made once a frame size and quality, however many tiles (on however
// many threads) ask for it.
TEST(Layers, MadeOnceAndSharedByTheTiles) {
    swf::LayerCache cache;
    swf::DrawGroup a, b;
    std::atomic<int> made{0};
    auto make = [&made] {
        ++made;
        return swf::LayerCache::Layer{QImage(4, 4, QImage::Format_ARGB32_Premultiplied), {1, 2}};
    };
    std::vector<std::thread> tiles;
    for (int t = 0; t < 8; ++t)
        tiles.emplace_back([&] {
            EXPECT_TRUE(cache.get(&a, {100, 100}, swf::Quality::High, make));
        });
    for (std::thread& t : tiles) t.join();
    EXPECT_EQ(made, 1);
    auto again = cache.get(&a, {100, 100}, swf::Quality::High, make);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->at, QPoint(1, 2));
    EXPECT_EQ(made, 1);
    cache.get(&a, {200, 100}, swf::Quality::High, make);
    cache.get(&a, {100, 100}, swf::Quality::Low, make);
    cache.get(&b, {100, 100}, swf::Quality::High, make);
    EXPECT_EQ(made, 4);
}

}  // namespace
