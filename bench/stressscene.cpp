/*
 * Writes the stress movie as SWF bytes: the bitmap and shapes are defined once, then each frame
 * gets one placement record per object. Placement depends only on object and frame number, so
 * other drawing code can repeat the same scene without the movie.
 */
#include "bench/stressscene.h"

using namespace swftest;

namespace stressscene {

// The frame enters only the angle, so an object turns in place. Positions are pixels times 20:
// object 20 has x = 1940 % 1280 = 660 px, or 13200.
swf::Matrix placement(int i, int frame) {
    double a = i * 0.37 + frame * 0.05;
    double x = (i * 97 % kW) * 20.0, y = (i * 53 % kH) * 20.0;
    return scaleRotate(0.6 + (i % 5) * 0.2, 0.6 + (i % 3) * 0.3, a, x, y);
}

// Shape k: a 60 x 40 px rounded box; fills rotate through solid, linear, radial and bitmap.
ShapeBuilder shapeOf(int k) {
    ShapeBuilder s;
    swf::Rgba c{static_cast<uint8_t>(k * 40), static_cast<uint8_t>(255 - k * 12),
                static_cast<uint8_t>(k * 90), 220};
    // An SWF gradient is 32768 units wide, so this scale spreads it over 1200 x 800 twips.
    swf::Matrix g = scaleRotate(60 * 20 / 32768.0, 40 * 20 / 32768.0, 0, 0, 0);
    Fill f = k % 4 == 0   ? Fill::solid(c)
             : k % 4 == 1 ? Fill::linear(g, {{0, c}, {255, {0, 0, 0, 255}}})
             : k % 4 == 2
                 ? Fill::radial(g, {{0, {255, 255, 255, 255}}, {128, c}, {255, {0, 0, 60, 200}}})
                 : Fill::bitmap(100, scaleRotate(20, 20, 0, -600, -400), Fill::RepeatingBitmap);
    s.fill1(s.addFill(f)).line(s.addLine(Line{20, {0, 0, 0, 255}}));
    s.moveTo(-600, -300)
        .lineTo(500, -300)
        .curveTo(600, -300, 600, -200)
        .lineTo(600, 300)
        .lineTo(-500, 300)
        .curveTo(-600, 300, -600, 200)
        .lineTo(-600, -300);
    return s;
}

std::vector<uint32_t> checker() {
    std::vector<uint32_t> px(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            px[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)] =
                ((x / 8 + y / 8) % 2) ? 0xffd04020u : 0xff2040d0u;
    return px;
}

Bytes stressMovie(int objects, int frames) {
    SwfWriter w(10, pxRect(0, 0, kW, kH), 30);
    w.setBackground({255, 255, 255, 255});
    // The bitmap fill in shapeOf refers to id 100, so the two must change together.
    w.defineBitsLossless2(100, 64, 64, checker());
    for (int k = 0; k < kShapes; ++k)
        w.defineShape(3, static_cast<uint16_t>(k + 1), pxRect(-30, -20, 60, 40), shapeOf(k));
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < objects; ++i) {
            Place p = Place::at(static_cast<uint16_t>(i + 1),
                                static_cast<uint16_t>(i % kShapes + 1), placement(i, f));
            // After frame 0 a record moves what already stands at depth i + 1.
            if (f > 0) p.move = true, p.charId = -1;
            w.place2(p);
        }
        w.showFrame();
    }
    w.end();
    return w.finish(Compression::Zlib);
}

}  // namespace stressscene
