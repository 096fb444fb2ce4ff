#pragma once

#include <gtest/gtest.h>

#include <QPointF>
#include <memory>

#include "core/frmgl.h"
#include "platform/fakes/fake_flash.h"
#include "platform/fakes/manualclock.h"
#include "platform/toolkit/toolkit.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"
#include "tests/support/skin_fixture.h"

// A skin window loaded from a skin the test writes, with the options dialog, a visible
// controller window (shown without its start-up: it only has to take the focus) and a
// 1024 x 768 screen.
//
// The skin is 400 x 300 pixels (6000 x 4500 twips). Frame pieces in twips, as placed:
//   piece 2 (bottom, docked)   height 300      piece 3 (corner)   600 x 600 at 5400, 3900
//   piece 4 (left, docked)     width 90        piece 5 (right, docked) width 90
//   piece 6 (top right)        1800 x 360      piece 7 (top left) 3000 x 360
//   piece 8 (divider)          60 x 150 at 4200, 360
//   piece 9 (column right)     75 x 150 at 5835, 360
//   piece 10 (column top)      1500 x 90 at 4200, 360
//   piece 11 (column bottom)   1350 x 105 at 4200, 4095
//   piece 12 (column corner)   90 x 105 at 5820, 4095
//   List(1) 4230, 440, 1725 x 3695; VEKR 90, 360, 4110 x 3840.
//   PanL 4500 x 450.
// Buttons: 1 at 300, 4200 and 2 at 5400, 4200 (below splitY 3000), 3 ("Полноэкранный_режим")
// at 150, 30 in the top strip, 4 at 4500, 1500 in the playlist column. Vertical slider 1 at
// 5700, 600 (in the column). splitX = splitY = 3000.
namespace ibtest {

inline skin::SkinFile testSkin() {
    skin::SkinFile s = skintest::smallSkin();
    s.buttons.push_back({QString::fromUtf8("Полноэкранный_режим"), 150, 30});
    s.buttons.push_back({QStringLiteral("column"), 4500, 1500});
    return s;
}

class SkinWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        tk::Toolkit::instance().setScreenSizePx(QSize(1024, 768));
        opt = std::make_unique<FrmOPT>(h.program);
        h.program.opt = opt.get();
        glForm = std::make_unique<FrmGL>(h.program);
        h.program.gl = glForm.get();
        dir.writeSkin(testSkin());
        dir.smallSkinPictures();
        // Bigger corner and bottom pieces than the shared fixture's, so that their zones
        // can be told apart.
        dir.picture(QStringLiteral("7.bmp"), 40, 40);
        dir.picture(QStringLiteral("6.bmp"), 30, 20);
        dir.picture(QStringLiteral("1.bmp"), 300, 30);  // the panel, higher than piece 2
        for (int i = 3; i <= 4; ++i)
            for (int k = 1; k <= 3; ++k)
                dir.picture(QStringLiteral("BTN/%1BTN%2.bmp").arg(i).arg(k), 10, 4);
        opt->namesk = dir.s2p();
        w.sLoad(dir.s2p());
        w.Move(1500, 1200);
        gl().setVisible(true);
        gl().SetFocus();
    }
    void TearDown() override {
        h.obh.reset();
        h.program.opt = nullptr;
        h.program.gl = nullptr;
    }

    platform::FakeFlash& flash() { return static_cast<platform::FakeFlash&>(*w.ShockwaveFlash1); }

    // Pointer input at a screen point (twips), given to the piece as the window system
    // would: in the piece's coordinates as they are at that moment.
    QPointF local(tk::Control& c, QPointF screen) { return screen - c.toScreen(QPointF(0, 0)); }
    void down(tk::Control& c, QPointF s, int button = tk::ButtonLeft) {
        const QPointF p = local(c, s);
        tk::Toolkit::instance().mouseDown(c, button, 0, float(p.x()), float(p.y()));
    }
    void move(tk::Control& c, QPointF s, int buttons = tk::ButtonLeft) {
        const QPointF p = local(c, s);
        tk::Toolkit::instance().mouseMove(c, buttons, 0, float(p.x()), float(p.y()));
    }
    void up(tk::Control& c, QPointF s, int button = tk::ButtonLeft) {
        const QPointF p = local(c, s);
        tk::Toolkit::instance().mouseUp(c, button, 0, float(p.x()), float(p.y()));
    }
    // A press at `from` (screen twips), moves in `steps` equal steps to `to`, release there.
    void drag(tk::Control& c, QPointF from, QPointF to, int steps = 4) {
        down(c, from);
        for (int k = 1; k <= steps; ++k) move(c, from + (to - from) * (double(k) / steps));
        up(c, to);
    }
    // A screen point at (x, y) of the piece's own coordinates.
    QPointF on(tk::Control& c, float x, float y) { return c.toScreen(QPointF(x, y)); }
    void doubleClick(tk::Control& c) {
        auto& tkit = tk::Toolkit::instance();
        tkit.mouseDown(c, tk::ButtonLeft, 0, 10, 10);
        tkit.mouseUp(c, tk::ButtonLeft, 0, 10, 10);
        tkit.mouseDoubleClick(c, tk::ButtonLeft, 0, 10, 10);
        tkit.mouseUp(c, tk::ButtonLeft, 0, 10, 10);
    }

    skintest::Harness h;
    skintest::SkinDir dir;
    platform::ManualClock& clock = h.clock;
    std::unique_ptr<FrmOPT> opt;
    std::unique_ptr<FrmGL> glForm;
    FrmGL& gl() { return *glForm; }
    FrmOBH& w = *h.obh;
};

}  // namespace ibtest
