#include <QPainter>
#include <cstdint>

#include "swf/blend.h"
#include "tests/swf/effects_fixture.h"

using namespace effectstest;

namespace {

const Rgba kBackdrop{200, 100, 50, 255}, kSource{100, 150, 250, 255};

// Backdrop rectangle 1 (10..60 px) at depth 1 and source rectangle 2 (40..90 px) at depth 2
// with blend mode `mode`; the overlap is 40..60.
Bytes blendMovie(int mode) {
    swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
    m.setBackground({255, 255, 255, 255});
    m.defineRect(1, pxRect(10, 10, 50, 50), kBackdrop);
    m.defineRect(2, pxRect(40, 40, 50, 50), kSource);
    m.place2(swftest::Place::at(1, 1));
    swftest::Place3 p;
    p.depth = 2;
    p.charId = 2;
    p.blend = mode;
    swftest::place3(m, p);
    m.showFrame();
    m.end();
    return m.finish();
}

// Each mode's channel of source s over backdrop d, both opaque, as the modes define it.
int expected(int mode, int s, int d) {
    switch (mode) {
        case 3:
            return s * d / 255;
        case 4:
            return s + d - s * d / 255;
        case 5:
            return std::max(s, d);
        case 6:
            return std::min(s, d);
        case 7:
            return std::abs(s - d);
        case 8:
            return std::min(255, s + d);
        case 9:
            return std::max(0, d - s);
        case 10:
            return 255 - d;
        case 13:
            return d < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
        case 14:
            return s < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
        default:
            return s;  // normal, layer
    }
}

TEST(BlendModes, EachModeAgainstItsFormula) {
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14}) {
        QImage img = show(blendMovie(mode));
        QColor want(expected(mode, kSource.r, kBackdrop.r), expected(mode, kSource.g, kBackdrop.g),
                    expected(mode, kSource.b, kBackdrop.b));
        QColor got = img.pixelColor(50, 50);
        EXPECT_TRUE(enginetest::near(got, want, 3))
            << "mode " << mode << ": " << got.name().toStdString() << ", want "
            << want.name().toStdString();
        // Outside the overlap the source lies over white, the backdrop is itself.
        QColor alone(expected(mode, kSource.r, 255), expected(mode, kSource.g, 255),
                     expected(mode, kSource.b, 255));
        EXPECT_TRUE(enginetest::near(img.pixelColor(80, 80), alone, 3)) << "mode " << mode;
        EXPECT_PIXEL(img, 20, 20, QColor(200, 100, 50));
    }
}

// Alpha and erase act on the layer of a parent drawn with blend mode layer: a half
// transparent source keeps half (alpha) or removes half (erase) of the backdrop under it.
TEST(BlendModes, AlphaAndEraseActOnTheParentLayer) {
    for (int mode : {11, 12}) {
        swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
        m.setBackground({255, 255, 255, 255});
        m.defineRect(1, pxRect(10, 10, 50, 50), kBackdrop);
        m.defineRect(2, pxRect(40, 40, 50, 50), {0, 0, 0, 128});
        swftest::TagList s;
        s.place2(swftest::Place::at(1, 1));
        swftest::Place3 child;
        child.depth = 2;
        child.charId = 2;
        child.blend = mode;
        swftest::place3(s, child);
        s.showFrame();
        s.end();
        m.defineSprite(10, s);
        swftest::Place3 parent;
        parent.depth = 1;
        parent.charId = 10;
        parent.blend = 2;
        swftest::place3(m, parent);
        m.showFrame();
        m.end();
        QImage img = show(m.finish());
        double kept = mode == 11 ? 128 / 255.0 : 1 - 128 / 255.0;
        EXPECT_PIXEL(img, 50, 50, overWhite(QColor(200, 100, 50), kept)) << "mode " << mode;
        EXPECT_PIXEL(img, 20, 20, QColor(200, 100, 50)) << "mode " << mode;
        EXPECT_PIXEL(img, 80, 80, Qt::white) << "mode " << mode;  // the source itself not drawn
    }
    // On the stage itself there is no layer to act on: nothing is drawn.
    QImage root = show(blendMovie(12));
    EXPECT_PIXEL(root, 50, 50, QColor(200, 100, 50));
}

// A layer through a mask in one pass has the pixels of Qt's three passes (destination-in,
// destination-out, plus), on premultiplied pixels of every kind: clear, opaque, translucent,
// under full, no and partial coverage, at an offset within the device.
TEST(BlendModes, ThroughAMaskInOnePassAsInThree) {
    const QSize size(61, 7);
    QImage device(80, 20, QImage::Format_ARGB32_Premultiplied);
    QImage layer(size, QImage::Format_ARGB32_Premultiplied), mask = layer;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    auto premultiplied = [&next] {
        const uint32_t a = next() >> 24;
        const uint32_t kinds[] = {0, 255, a};
        const uint32_t alpha = kinds[next() % 3];
        return qPremultiply(
            qRgba(int(next() >> 24), int(next() >> 24), int(next() >> 24), int(alpha)));
    };
    for (QImage* img : {&device, &layer, &mask})
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) img->setPixel(x, y, premultiplied());
    const QPoint at(11, 9);
    QImage want = device, got = device;
    {
        QImage through = layer;
        QPainter lp(&through);
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.drawImage(0, 0, mask);
        lp.end();
        QPainter p(&want);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.drawImage(at, mask);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.drawImage(at, through);
    }
    swf::blendThroughMask(got, at, layer, mask);
    int differ = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) differ += want.pixel(x, y) != got.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

}  // namespace
