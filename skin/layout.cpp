// Anchored layout: the skin window's resize handler and the playlist click handler.
#include "platform/services/controller.h"
#include "platform/toolkit/form.h"
#include "skin/frmobh.h"
#include "skin/words.h"

// An element's zone is where the skin put it: its distance to the right (bottom) edge at
// the design size tells on which side of splitX (splitY) it lies. The position at the moment
// would do the same at or above the design size, but a window shrunk below it (a drag one
// step too far, a smaller screen) pulled elements across the split lines, and they stayed
// there: a stretched slider stopped stretching for good.
//
// A track in the right zone is moved first and then stretches from its new Left, which
// gives it back its own width; a track crossing splitX grows with the window.
void FrmOBH::Form_Resize() {
    const float W = Width(), H = Height();
    const auto right = [&](float toRight) { return skinW - toRight > splitX; };
    const auto below = [&](float toBottom) { return skinH - toBottom > splitY; };
    vek2.Move(VEKR.Left(), VEKR.Top(), VEKR.Width(), VEKR.Height());
    PanL.setTop(H - PanL.Height());
    for (int i = 1; i <= nBtn; ++i) {
        tk::PictureBox& b = BTN(i);
        if (right(btnR[i])) b.setLeft(W - btnR[i]);
        if (below(btnB[i])) b.setTop(H - btnB[i]);
    }
    for (int i = 1; i <= nText; ++i) {
        tk::TextBox& t = Text1(i);
        if (right(txtR[i])) t.setLeft(W - txtR[i]);
        if (below(txtB[i])) t.setTop(H - txtB[i]);
    }
    // A vertical track that follows the bottom edge takes its thumb along, so the thumb keeps
    // its place on the track until its owner places it again.
    for (int i = 1; i <= nVS; ++i) {
        tk::PictureBox& track = VS(i);
        tk::PictureBox& thumb = VSV(i);
        if (right(vsR[i])) {
            track.setLeft(W - vsR[i]);
            thumb.setLeft(track.Left());
        }
        if (below(vsB[i])) {
            const float d = track.Top() - thumb.Top();
            track.setTop(H - vsB[i]);
            thumb.setTop(track.Top() - d);
        }
    }
    for (int i = 1; i <= nGS; ++i) {
        tk::PictureBox& track = GS(i);
        tk::PictureBox& thumb = GSV(i);
        if (right(gsR[i])) {
            const float d = track.Left() - thumb.Left();
            track.setLeft(W - gsR[i]);
            thumb.setLeft(track.Left() - d);
        }
        if (below(gsB[i])) {
            track.setTop(H - gsB[i]);
            thumb.setTop(track.Top());
        }
    }
    // A track stretches when its design end lies past the split line. A window below its
    // design size could ask for a negative size; the track then stays empty.
    for (int i = 1; i <= nGS; ++i) {
        tk::PictureBox& track = GS(i);
        if (right(gsM[i])) track.setWidth(std::max(0.0f, W - gsM[i] - track.Left()));
    }
    for (int i = 1; i <= nVS; ++i) {
        tk::PictureBox& track = VS(i);
        if (below(vsM[i])) track.setHeight(std::max(0.0f, H - vsM[i] - track.Top()));
    }
    for (int i = 1; i <= nPic; ++i) {
        tk::PictureBox& p = Pic(i);
        if (right(picR[i])) p.setLeft(W - picR[i]);
        if (below(picB[i])) p.setTop(H - picB[i]);
    }
    reanchorShape();
    List_Click(1);
    focusController();
}

// With no entry selected the thumbs of the playlist-scroll sliders stand as for the first
// entry, centred on the top of their tracks, instead of above them.
void FrmOBH::List_Click(int /*index*/) {
    if (!List.exists(1)) return;
    const tk::ListBox& list = List(1);
    const double f = list.ListIndex() < 0 ? 0.0 : double(list.ListIndex()) / (list.ListCount() + 1);
    for (int i = 1; i <= nVS; ++i) {
        if (vsCmd[i] != skin::kScrollWord) continue;
        const tk::PictureBox& track = VS(i);
        const int h = static_cast<int>(roundHalfEven(VSV(i).Height()));
        VSV(i).setTop(
            static_cast<float>(track.Top() + track.Height() * f - static_cast<float>(h / 2)));
    }
}

void FrmOBH::focusController() {
    if (program.controller && program.controller->window().Visible())
        program.controller->window().SetFocus();
}
