#include "tests/swf/effects_fixture.h"

using namespace effectstest;

namespace {

const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

// Sprite 10: a red 40 px square with a blue 10 px square in its top left corner, the grid
// 10 px in from each side; placed at (10, 10) px scaled by `scale`.
Bytes gridMovie(double scale, bool grid) {
    swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
    m.setBackground({255, 255, 255, 255});
    m.defineRect(1, pxRect(0, 0, 40, 40), kRed);
    m.defineRect(2, pxRect(0, 0, 10, 10), kBlue);
    swftest::TagList s;
    s.place2(swftest::Place::at(1, 1));
    s.place2(swftest::Place::at(2, 2));
    s.showFrame();
    s.end();
    m.defineSprite(10, s);
    if (grid) swftest::defineScalingGrid(m, 10, pxRect(10, 10, 20, 20));
    m.place2(swftest::Place::at(1, 10, swftest::scaleRotate(scale, scale, 0, 200, 200)));
    m.showFrame();
    m.end();
    return m.finish();
}

// Scaled twice, the corner keeps its 10 px and the whole its 80 px; without the grid the
// corner doubles. Shrunk to half, the corners shrink alike to fill the 20 px.
TEST(ScalingGrid, CornersStayUnscaled) {
    QImage plain = show(gridMovie(2, false));
    EXPECT_PIXEL(plain, 25, 25, Qt::blue);
    QImage sliced = show(gridMovie(2, true));
    EXPECT_PIXEL(sliced, 15, 15, Qt::blue);
    EXPECT_PIXEL(sliced, 25, 25, Qt::red);
    EXPECT_PIXEL(sliced, 25, 15, Qt::red);
    EXPECT_PIXEL(sliced, 85, 85, Qt::red);
    EXPECT_PIXEL(sliced, 91, 50, Qt::white);
    // No gap where the cells meet.
    for (int x = 10; x < 90; ++x) EXPECT_PIXEL(sliced, x, 50, Qt::red);
    QImage small = show(gridMovie(0.5, true));
    EXPECT_PIXEL(small, 14, 14, Qt::blue);
    EXPECT_PIXEL(small, 26, 26, Qt::red);
    EXPECT_PIXEL(small, 31, 31, Qt::white);
}

// A button shows its up state, DefineButtonCxform tints a DefineButton's records, and a
// DefineButton2 record's filters and blend mode are drawn.
TEST(Buttons, UpStateCxformFiltersAndBlend) {
    swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
    m.setBackground({255, 255, 255, 255});
    m.defineRect(1, pxRect(10, 10, 20, 20), kRed);
    m.defineRect(2, pxRect(50, 10, 20, 20), kGreen);
    m.defineRect(3, pxRect(10, 50, 80, 40), {200, 100, 50, 255});
    swftest::ButtonRecord2 up{1, 1, 1, {}, {}, {}, -1};
    swftest::ButtonRecord2 over{2, 2, 2, {}, {}, {}, -1};
    swftest::defineButton1(m, 20, {up, over});
    swftest::defineButtonCxform(m, 20, {0, 256, 256, 256, 0, 0, 255, 0});  // red to blue
    swftest::filter::Shadow s;
    s.color = kBlue;
    s.blurX = s.blurY = 1;
    s.distance = 10;
    swftest::ButtonRecord2 shadowed{
        1, 2, 1, swftest::translate(0, 0), {}, {swftest::filter::dropShadow(s)}, -1};
    swftest::ButtonRecord2 multiplied{1, 1, 2, swftest::translate(0, 800), {}, {}, 3};
    swftest::defineButton2(m, 21, {shadowed, multiplied});
    m.place2(swftest::Place::at(1, 3));
    m.place2(swftest::Place::at(2, 20));
    m.place2(swftest::Place::at(3, 21));
    m.showFrame();
    m.end();
    QImage img = show(m.finish());
    EXPECT_PIXEL(img, 20, 20, Qt::blue);   // button 20's up record, tinted
    EXPECT_PIXEL(img, 60, 20, Qt::green);  // button 21's green record
    EXPECT_PIXEL(img, 75, 20, Qt::blue);   // and its shadow
    // Red multiplied over (200, 100, 50): (200, 0, 0).
    EXPECT_PIXEL(img, 20, 60, QColor(200, 0, 0));
}

}  // namespace
