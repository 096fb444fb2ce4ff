#include <gtest/gtest.h>

#include "core/frmgl.h"
#include "platform/fakes/manualclock.h"
#include "platform/toolkit/toolkit.h"

#include "tests/support/skin_fixture.h"

using skintest::Harness;
using skintest::SkinDir;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A 400 x 300 pixel skin (6000 x 4500 twips) with splits at 3000 / 3000 and elements on,
// beside and across the split lines.
skin::SkinFile zoneSkin() {
    skin::SkinFile s;
    s.width = 400;
    s.height = 300;
    s.buttons = {{u("Нет"), 3000, 3000},                       // exactly on both lines: stays
                 {u("Нет"), 3001, 3001},                       // just past both: follows both edges
                 {u("Нет"), 100, 4000}};                       // left zone, bottom zone
    s.pictures = {{0, 4000, 100}};                             // right zone, top zone
    s.hSliders = {{3500, 4000, 150, 1200, u("Перемотка")},     // wholly right of splitX
                  {600, 4100, 150, 3000, u("Громкость")}};     // crosses splitX
    s.vSliders = {{5000, 3500, 900, 150, u("Нет")},            // wholly below splitY
                  {5200, 600, 2700, 150, u("Прокрутка ПЛ")}};  // crosses splitY
    s.captions = {{u("c"), 5000, 4000, QStringLiteral("DejaVu Sans"), false, false, 0}};
    s.textFields = {
        {u("t"), 3010, 3010, 600, 300, QStringLiteral("DejaVu Sans"), false, false, 0, 0xFFFFFF}};
    s.list = {QStringLiteral("DejaVu Sans"), false, false, 0, 0xFFFFFF};
    s.splitX = 3000;
    s.splitY = 3000;
    return s;
}

struct Layout : ::testing::Test {
    Harness h;
    SkinDir d;
    FrmOBH& w = *h.obh;
    void SetUp() override {
        d.writeSkin(zoneSkin());
        d.framePieces();
        d.picture(QStringLiteral("SCRG/1GV.bmp"), 10, 10);
        d.picture(QStringLiteral("SCRV/2VV.bmp"), 10, 8);
        w.sLoad(d.s2p());
    }
    void grow(float dw, float dh) {
        w.setWidth(w.skinW + dw);
        w.setHeight(w.skinH + dh);
    }
};

}  // namespace

TEST_F(Layout, ZoneRulesAreStrictForElements) {
    grow(1500, 600);
    struct Case {
        tk::Control* c;
        float left, top;
    };
    const Case cases[] = {
        {&w.BTN(1), 3000, 3000},  // on the lines
        {&w.BTN(2), 3001 + 1500, 3001 + 600},
        {&w.BTN(3), 100, 4000 + 600},
        {&w.Pic(1), 4000 + 1500, 100},
        {&w.Text1(1), 3010 + 1500, 3010 + 600},
        {&w.Label(1), 5000, 4000},  // captions never move
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.c->Left(), c.left) << c.c->Name().toStdString() << c.c->Index();
        EXPECT_EQ(c.c->Top(), c.top) << c.c->Name().toStdString() << c.c->Index();
    }
}

TEST_F(Layout, SlidersMoveInTheirZoneAndStretchAcrossTheSplit) {
    w.GSV(1).setLeft(3800);  // the thumb 300 twips along its track
    w.VSV(1).setTop(3700);   // and this one 200 twips down its track
    grow(1500, 600);
    // Wholly right of splitX: moves with the right edge, keeps its width and the thumb's place.
    EXPECT_EQ(w.GS(1).Left(), 5000);
    EXPECT_EQ(w.GS(1).Width(), 1200);
    EXPECT_EQ(w.GSV(1).Left(), 5300);
    EXPECT_EQ(w.GS(1).Top(), 4600);
    EXPECT_EQ(w.GSV(1).Top(), 4600);
    // Crossing splitX: keeps its left end and grows by the window's growth.
    EXPECT_EQ(w.GS(2).Left(), 600);
    EXPECT_EQ(w.GS(2).Width(), 4500);
    EXPECT_EQ(w.GS(2).Top(), 4700);
    // Wholly below splitY: keeps its height and moves down; its thumb keeps its place on it.
    EXPECT_EQ(w.VS(1).Top(), 4100);
    EXPECT_EQ(w.VS(1).Height(), 900);
    EXPECT_EQ(w.VS(1).Left(), 6500);
    EXPECT_EQ(w.VSV(1).Left(), 6500);
    EXPECT_EQ(w.VSV(1).Top(), 4100 + 200);
    // Crossing splitY: grows.
    EXPECT_EQ(w.VS(2).Top(), 600);
    EXPECT_EQ(w.VS(2).Height(), 3300);
}

TEST_F(Layout, BackAtTheSkinSizeEverythingIsAtItsSkinPosition) {
    grow(3000, 1500);
    grow(0, 0);
    EXPECT_EQ(w.BTN(2).Left(), 3001);
    EXPECT_EQ(w.BTN(3).Top(), 4000);
    EXPECT_EQ(w.GS(1).Left(), 3500);
    EXPECT_EQ(w.GS(1).Width(), 1200);
    EXPECT_EQ(w.GS(2).Width(), 3000);
    EXPECT_EQ(w.VS(1).Top(), 3500);
    EXPECT_EQ(w.VS(2).Height(), 2700);
    EXPECT_EQ(w.Pic(1).Left(), 4000);
}

// Shrunk below its design size (a drag one step too far, a smaller screen) and grown again,
// every element is where it would be without the shrink: the shrink pulled them across the
// split lines, where they stayed, and the stretched sliders stopped stretching.
TEST_F(Layout, AShrinkBelowTheDesignSizeLeavesTheAnchoringWhole) {
    grow(-2500, -1400);
    EXPECT_EQ(w.GS(2).Width(), 500);
    grow(1500, 600);
    const struct {
        tk::Control* c;
        float left, top, width, height;
    } cases[] = {
        {&w.BTN(2), 3001 + 1500, 3001 + 600, -1, -1},
        {&w.Text1(1), 3010 + 1500, 3010 + 600, -1, -1},
        {&w.Pic(1), 4000 + 1500, 100, -1, -1},
        {&w.GS(1), 5000, 4600, 1200, -1},
        {&w.GS(2), 600, 4700, 4500, -1},
        {&w.VS(1), 6500, 4100, -1, 900},
        {&w.VS(2), 6700, 600, -1, 3300},
    };
    for (const auto& c : cases) {
        const std::string name = c.c->Name().toStdString() + std::to_string(c.c->Index());
        EXPECT_EQ(c.c->Left(), c.left) << name;
        EXPECT_EQ(c.c->Top(), c.top) << name;
        if (c.width >= 0) {
            EXPECT_EQ(c.c->Width(), c.width) << name;
        }
        if (c.height >= 0) {
            EXPECT_EQ(c.c->Height(), c.height) << name;
        }
    }
}

TEST_F(Layout, PanelPictureAndBackPanelFollow) {
    w.PanL.setVisible(true);
    grow(0, 900);
    EXPECT_EQ(w.PanL.Top(), w.Height() - w.PanL.Height());
    w.VEKR.Move(90, 360, 3000, 2000);
    grow(150, 900);
    EXPECT_EQ(w.vek2.Left(), 90);
    EXPECT_EQ(w.vek2.Width(), 3000);
    EXPECT_EQ(w.vek2.Height(), 2000);
}

TEST_F(Layout, PlaylistClickPlacesTheScrollThumbs) {
    for (const char* p : {"/m/a.swf", "/m/b.swf", "/m/c.swf"}) h.addEntry(QString::fromUtf8(p));
    // Track 2: Top 600, Height 2700; thumb 8 pixels = 120 twips high.
    w.List(1).setListIndex(2);
    EXPECT_EQ(w.VSV(2).Top(), 600 + 2700 * 2.0 / 4 - 60);
    w.List(1).setListIndex(0);
    EXPECT_EQ(w.VSV(2).Top(), 600 - 60);
    w.List(1).setListIndex(-1);  // no selection: as for the first entry, not above the track
    w.List_Click(1);
    EXPECT_EQ(w.VSV(2).Top(), 600 - 60);
    // Other words and horizontal sliders are not touched.
    const float before = w.VSV(1).Top(), hBefore = w.GSV(2).Top();
    w.List(1).setListIndex(1);
    EXPECT_EQ(w.VSV(1).Top(), before);
    EXPECT_EQ(w.GSV(2).Top(), hBefore);
}

TEST_F(Layout, ResizeKeepsTheScrollThumbWithTheSelection) {
    for (const char* p : {"/m/a.swf", "/m/b.swf", "/m/c.swf"}) h.addEntry(QString::fromUtf8(p));
    w.List(1).setListIndex(2);
    grow(0, 600);  // the crossing track grows to 3300
    EXPECT_EQ(w.VSV(2).Top(), 600 + 3300 * 2.0 / 4 - 60);
}

TEST_F(Layout, ResizeGivesTheFocusToTheControllerWindowWhenItIsVisible) {
    FrmGL gl(h.program);
    h.program.gl = &gl;
    tk::Toolkit::instance().setFocus(&w);
    grow(150, 0);  // hidden: the focus stays
    EXPECT_EQ(tk::Toolkit::instance().focus(), &w);
    gl.setVisible(true);
    grow(300, 0);
    EXPECT_EQ(tk::Toolkit::instance().focus(), &gl);
    h.program.gl = nullptr;
}
