// Full-screen mode: the skin window's maximized layout and the way back.
#include "skin/fullscreen.h"

#include <QRegion>
#include <algorithm>

#include "platform/toolkit/decimal.h"
#include "platform/toolkit/toolkit.h"
#include "skin/words.h"

FullScreen::FullScreen(Controls c, Buttons& buttons)
    : window_(c.window),
      Pict(c.Pict),
      VEKR(c.VEKR),
      PanL(c.PanL),
      BTN(c.BTN),
      VS(c.VS),
      VSV(c.VSV),
      List(c.List),
      nBtn(c.nBtn),
      nVS(c.nVS),
      plhide(c.plhide),
      buttons_(buttons) {}

void FullScreen::full() {
    // Before any skin is placed there is no frame to rearrange: only the state changes.
    if (!Pict.exists(12)) {
        window_.setWindowState(window_.WindowState() == tk::StateNormal ? tk::StateMaximized
                                                                        : tk::StateNormal);
        return;
    }
    if (window_.WindowState() == tk::StateNormal)
        enterFull();
    else
        leaveFull();
}

QSizeF FullScreen::screenTwips() {
    const QSize px = tk::Toolkit::instance().screenSizePx();
    return QSizeF(px.width() * tk::kTwipsPerPixel, px.height() * tk::kTwipsPerPixel);
}

bool FullScreen::inColumn(const tk::Control& c) {
    return c.Top() > Pict(10).Height() && c.Top() < Pict(11).Top() && c.Left() > Pict(8).Left();
}

void FullScreen::enterFull() {
    PanL.setVisible(false);
    saveFrame();
    const QSizeF scr = screenTwips();
    const float SW = static_cast<float>(scr.width());
    const float SH = static_cast<float>(scr.height());
    placeFrameForScreen(SW, SH);
    for (int p : {4, 5, 6, 7}) Pict(p).setVisible(false);

    VEKR.setTop(0);
    VEKR.setLeft(0);
    VEKR.setWidth(plhide ? SW : Pict(8).Left());
    // The pane ends above the bottom strip as well as above the corner: a strip taller than
    // the corner picture would otherwise lie under the pane with every control on it, and
    // the user would have no way back but the hotkeys.
    VEKR.setHeight(std::min(Pict(3).Top(), SH - Pict(2).Height()));

    window_.setWindowState(tk::StateMaximized);
    buttons_.Btnup(skin::kFullScreenWord);
    const QRect r(0, 0, static_cast<int>(roundHalfEven(SW / double(tk::kTwipsPerPixel))),
                  static_cast<int>(roundHalfEven(SH / double(tk::kTwipsPerPixel))));
    fullRgn = QRegion(r);
    window_.setRegion(fullRgn);

    shiftColumn(-1);
    placeListBox();
}

void FullScreen::leaveFull() {
    shiftColumn(+1);
    restoreFrame();
    for (int p : {4, 5, 6, 7}) Pict(p).setVisible(true);

    window_.setWindowState(tk::StateNormal);
    // The button shows pressed only while held: entering returned it to normal, and so
    // does leaving (it stayed pressed in the window).
    buttons_.Btnup(skin::kFullScreenWord);
    const float W = window_.Width();
    const float H = window_.Height();
    Pict(3).setLeft(W - Pict(3).Width());
    Pict(3).setTop(H - Pict(3).Height());

    VEKR.setTop(Pict(7).Height());
    VEKR.setLeft(Pict(4).Width());
    VEKR.setWidth(plhide ? Pict(5).Left() - Pict(4).Width() : Pict(8).Left() - Pict(4).Width());
    VEKR.setHeight(H - Pict(7).Height() - Pict(2).Height());
    placeListBox();
}

void FullScreen::saveFrame() {
    SavedFrame& s = savedFrame;
    s.left8 = Pict(8).Left();
    s.left9 = Pict(9).Left();
    s.left10 = Pict(10).Left();
    s.left11 = Pict(11).Left();
    s.left12 = Pict(12).Left();
    s.top8 = Pict(8).Top();
    s.top9 = Pict(9).Top();
    s.top10 = Pict(10).Top();
    s.top11 = Pict(11).Top();
    s.top12 = static_cast<int32_t>(roundHalfEven(Pict(12).Top()));
}

void FullScreen::restoreFrame() {
    const SavedFrame& s = savedFrame;
    Pict(8).Move(s.left8, s.top8);
    Pict(9).Move(s.left9, s.top9);
    Pict(10).Move(s.left10, s.top10);
    Pict(11).Move(s.left11, s.top11);
    Pict(12).Move(s.left12, static_cast<float>(s.top12));
}

// W is still the windowed width: the column keeps its distance from the right edge.
void FullScreen::placeFrameForScreen(float SW, float SH) {
    const float W = window_.Width();
    for (int p : {8, 10, 11}) Pict(p).setLeft(SW - (W - Pict(p).Left()));
    Pict(9).setLeft(SW - Pict(9).Width());
    Pict(12).setLeft(SW - Pict(9).Width());
    Pict(3).setLeft(SW - Pict(3).Width());
    for (int p : {8, 9, 10}) Pict(p).setTop(0);
    Pict(11).setTop(SH - Pict(3).Height() - Pict(11).Height());
    Pict(12).setTop(SH - Pict(3).Height());
    Pict(3).setTop(SH - Pict(3).Height());
}

// dir −1 on entering (the top strip is gone: hide what lay in it, move the column's
// buttons and vertical sliders up and right), +1 on leaving (the reverse).
void FullScreen::shiftColumn(int dir) {
    const float up = Pict(10).Height();
    const float right = Pict(5).Width();
    for (int i = 1; i <= nBtn; ++i) {
        tk::PictureBox& b = BTN(i);
        if (b.Top() < up) b.setVisible(dir > 0);
        if (inColumn(b)) b.Move(b.Left() - dir * right, b.Top() + dir * up);
    }
    for (int i = 1; i <= nVS; ++i) {
        tk::PictureBox& t = VS(i);
        if (!inColumn(t)) continue;
        t.Move(t.Left() - dir * right, t.Top() + dir * up);
        tk::PictureBox& th = VSV(i);
        th.Move(th.Left() - dir * right, th.Top() + dir * up);
    }
}

void FullScreen::placeListBox() {
    tk::ListBox& l = List(1);
    const bool windowed = Pict(6).Visible();
    const float p6 = windowed ? Pict(6).Height() : 0.0f;
    l.setTop(Pict(10).Height() - 10 + p6);
    l.setLeft(Pict(8).Left() + Pict(8).Width() - 10);
    l.setHeight(window_.Height() - Pict(10).Height() - Pict(11).Height() - Pict(3).Height() + 30 -
                p6);
    // The box reaches the column's right piece as the loader places it.
    l.setWidth(Pict(9).Left() - l.Left() + 120);
}
