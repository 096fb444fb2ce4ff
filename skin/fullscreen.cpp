// Full-screen mode: the skin window's maximized layout and the way back.
#include "skin/fullscreen.h"

#include <QRegion>
#include <algorithm>

#include "platform/toolkit/decimal.h"
#include "platform/toolkit/toolkit.h"
#include "skinfile/pieces.h"
#include "skinfile/words.h"

using namespace skin::piece;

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
    if (!Pict.exists(kColumnBottomRight)) {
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
    return c.Top() > Pict(kColumnTop).Height() && c.Top() < Pict(kColumnBottomLeft).Top() &&
           c.Left() > Pict(kDivider).Left();
}

void FullScreen::enterFull() {
    PanL.setVisible(false);
    saveFrame();
    const QSizeF scr = screenTwips();
    const float SW = static_cast<float>(scr.width());
    const float SH = static_cast<float>(scr.height());
    placeFrameForScreen(SW, SH);
    for (int p : {kLeft, kRight, kTopRight, kTopLeft}) Pict(p).setVisible(false);

    VEKR.setTop(0);
    VEKR.setLeft(0);
    VEKR.setWidth(plhide ? SW : Pict(kDivider).Left());
    // The pane ends above the bottom strip as well as above the corner: a strip taller than
    // the corner picture would otherwise lie under the pane with every control on it, and
    // the user would have no way back but the hotkeys.
    VEKR.setHeight(std::min(Pict(kCorner).Top(), SH - Pict(kBottom).Height()));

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
    for (int p : {kLeft, kRight, kTopRight, kTopLeft}) Pict(p).setVisible(true);

    window_.setWindowState(tk::StateNormal);
    // The button shows pressed only while held: entering returned it to normal, and so
    // does leaving (it stayed pressed in the window).
    buttons_.Btnup(skin::kFullScreenWord);
    const float W = window_.Width();
    const float H = window_.Height();
    Pict(kCorner).setLeft(W - Pict(kCorner).Width());
    Pict(kCorner).setTop(H - Pict(kCorner).Height());

    VEKR.setTop(Pict(kTopLeft).Height());
    VEKR.setLeft(Pict(kLeft).Width());
    VEKR.setWidth(plhide ? Pict(kRight).Left() - Pict(kLeft).Width()
                         : Pict(kDivider).Left() - Pict(kLeft).Width());
    VEKR.setHeight(H - Pict(kTopLeft).Height() - Pict(kBottom).Height());
    placeListBox();
}

void FullScreen::saveFrame() {
    SavedFrame& s = savedFrame;
    s.left8 = Pict(kDivider).Left();
    s.left9 = Pict(kColumnRight).Left();
    s.left10 = Pict(kColumnTop).Left();
    s.left11 = Pict(kColumnBottomLeft).Left();
    s.left12 = Pict(kColumnBottomRight).Left();
    s.top8 = Pict(kDivider).Top();
    s.top9 = Pict(kColumnRight).Top();
    s.top10 = Pict(kColumnTop).Top();
    s.top11 = Pict(kColumnBottomLeft).Top();
    s.top12 = static_cast<int32_t>(roundHalfEven(Pict(kColumnBottomRight).Top()));
}

void FullScreen::restoreFrame() {
    const SavedFrame& s = savedFrame;
    Pict(kDivider).Move(s.left8, s.top8);
    Pict(kColumnRight).Move(s.left9, s.top9);
    Pict(kColumnTop).Move(s.left10, s.top10);
    Pict(kColumnBottomLeft).Move(s.left11, s.top11);
    Pict(kColumnBottomRight).Move(s.left12, static_cast<float>(s.top12));
}

// W is still the windowed width: the column keeps its distance from the right edge.
void FullScreen::placeFrameForScreen(float SW, float SH) {
    const float W = window_.Width();
    for (int p : {kDivider, kColumnTop, kColumnBottomLeft})
        Pict(p).setLeft(SW - (W - Pict(p).Left()));
    Pict(kColumnRight).setLeft(SW - Pict(kColumnRight).Width());
    Pict(kColumnBottomRight).setLeft(SW - Pict(kColumnRight).Width());
    Pict(kCorner).setLeft(SW - Pict(kCorner).Width());
    for (int p : {kDivider, kColumnRight, kColumnTop}) Pict(p).setTop(0);
    Pict(kColumnBottomLeft).setTop(SH - Pict(kCorner).Height() - Pict(kColumnBottomLeft).Height());
    Pict(kColumnBottomRight).setTop(SH - Pict(kCorner).Height());
    Pict(kCorner).setTop(SH - Pict(kCorner).Height());
}

// dir −1 on entering (the top strip is gone: hide what lay in it, move the column's
// buttons and vertical sliders up and right), +1 on leaving (the reverse).
void FullScreen::shiftColumn(int dir) {
    const float up = Pict(kColumnTop).Height();
    const float right = Pict(kRight).Width();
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
    const bool windowed = Pict(kTopRight).Visible();
    const float p6 = windowed ? Pict(kTopRight).Height() : 0.0f;
    l.setTop(Pict(kColumnTop).Height() - 10 + p6);
    l.setLeft(Pict(kDivider).Left() + Pict(kDivider).Width() - 10);
    l.setHeight(window_.Height() - Pict(kColumnTop).Height() - Pict(kColumnBottomLeft).Height() -
                Pict(kCorner).Height() + 30 - p6);
    // The box reaches the column's right piece as the loader places it.
    l.setWidth(Pict(kColumnRight).Left() - l.Left() + 120);
}
