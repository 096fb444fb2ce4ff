// The control panel toggle, the click target over the movie, focus return and the
// stays-on-top command.
#include "interaction/panel.h"
#include "skinfile/pieces.h"

using namespace skin::piece;

ControlPanel::ControlPanel(Controls c, Window& window)
    : form_(c.window),
      Pict(c.Pict),
      VEKR(c.VEKR),
      PanL(c.PanL),
      plhide(c.plhide),
      window_(window) {}

void ControlPanel::vispan() {
    if (!Pict.exists(kColumnBottomRight)) return;  // no skin placed yet: no panel to toggle
    if (form_.WindowState() == tk::StateNormal)
        vispanWindowed();
    else
        vispanFull();
}

// Height and width toggle on their own, each from the pane's current value; the
// comparisons are exact on single-precision twips.
void ControlPanel::vispanWindowed() {
    const float H = form_.Height();
    const float W = form_.Width();
    const float top7 = Pict(kTopLeft).Height();
    const float panelShown = H - top7 - PanL.Height();
    if (VEKR.Height() == panelShown) {
        VEKR.setHeight(H - top7 - Pict(kBottom).Height());
        PanL.setVisible(false);
    } else {
        VEKR.setHeight(H - top7 - PanL.Height());
        PanL.setTop(H - PanL.Height());
        PanL.setVisible(true);
    }

    const float overColumn = W - Pict(kLeft).Width() - Pict(kRight).Width();
    const float toDivider = Pict(kDivider).Left() - Pict(kLeft).Width();
    if (VEKR.Width() == overColumn) {
        if (!plhide) VEKR.setWidth(toDivider);
    } else {
        VEKR.setWidth(plhide ? toDivider : overColumn);
    }
}

void ControlPanel::vispanFull() {
    const QSizeF scr = window_.screenTwips();
    const float SW = static_cast<float>(scr.width());
    const float SH = static_cast<float>(scr.height());
    VEKR.setHeight(VEKR.Height() == SH ? SH - Pict(kBottom).Height() : SH);
    if (VEKR.Width() == SW) {
        if (!plhide) VEKR.setWidth(Pict(kDivider).Left());
    } else {
        VEKR.setWidth(plhide ? Pict(kDivider).Left() : SW);
    }
}

void ControlPanel::Sml_MouseDown(int button) {
    if (button == tk::ButtonRight)
        vispan();
    else
        window_.Pause();
}

// Only the stacking changes: the front end applies the flag without moving, resizing or
// activating the window.
void ControlPanel::ontop(tk::Form& window) {
    topmost = !topmost;
    window.setTopmost(topmost);
    window.Show();
}
