// Anchored layout: the skin window's resize handler and the playlist click handler.
#include "platform/services/controller.h"
#include "platform/toolkit/form.h"
#include "skin/frmobh.h"
#include "skin/words.h"

// Every test reads the element's position at that moment, after the earlier steps of the same
// pass: a track in the right zone is moved first and then passes the stretch test with its new
// Left, which gives it back its own width; a track crossing splitX grows with the window.
void FrmOBH::Form_Resize() {
    const float W = Width(), H = Height();
    vek2.Move(VEKR.Left(), VEKR.Top(), VEKR.Width(), VEKR.Height());
    PanL.setTop(H - PanL.Height());
    for (int i = 1; i <= nBtn; ++i) {
        tk::PictureBox& b = BTN(i);
        if (b.Left() > splitX) b.setLeft(W - btnR[i]);
        if (b.Top() > splitY) b.setTop(H - btnB[i]);
    }
    for (int i = 1; i <= nText; ++i) {
        tk::TextBox& t = Text1(i);
        if (t.Left() > splitX) t.setLeft(W - txtR[i]);
        if (t.Top() > splitY) t.setTop(H - txtB[i]);
    }
    // A vertical track that follows the bottom edge takes its thumb along, so the thumb keeps
    // its place on the track until its owner places it again.
    for (int i = 1; i <= nVS; ++i) {
        tk::PictureBox& track = VS(i);
        tk::PictureBox& thumb = VSV(i);
        if (track.Left() > splitX) {
            track.setLeft(W - vsR[i]);
            thumb.setLeft(track.Left());
        }
        if (track.Top() > splitY) {
            const float d = track.Top() - thumb.Top();
            track.setTop(H - vsB[i]);
            thumb.setTop(track.Top() - d);
        }
    }
    for (int i = 1; i <= nGS; ++i) {
        tk::PictureBox& track = GS(i);
        tk::PictureBox& thumb = GSV(i);
        if (track.Left() > splitX) {
            const float d = track.Left() - thumb.Left();
            track.setLeft(W - gsR[i]);
            thumb.setLeft(track.Left() - d);
        }
        if (track.Top() > splitY) {
            track.setTop(H - gsB[i]);
            thumb.setTop(track.Top());
        }
    }
    // A window below its design size (a drag stopped one step late) could ask for a negative
    // size; the track then stays empty.
    for (int i = 1; i <= nGS; ++i) {
        tk::PictureBox& track = GS(i);
        if (track.Left() + track.Width() > splitX)
            track.setWidth(std::max(0.0f, W - gsM[i] - track.Left()));
    }
    for (int i = 1; i <= nVS; ++i) {
        tk::PictureBox& track = VS(i);
        if (track.Top() + track.Height() > splitY)
            track.setHeight(std::max(0.0f, H - vsM[i] - track.Top()));
    }
    for (int i = 1; i <= nPic; ++i) {
        tk::PictureBox& p = Pic(i);
        if (p.Left() > splitX) p.setLeft(W - picR[i]);
        if (p.Top() > splitY) p.setTop(H - picB[i]);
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
