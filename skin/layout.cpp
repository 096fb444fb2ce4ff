// Anchored layout: elements keep their distance to the edges they follow.
#include "skin/layout.h"

#include <algorithm>

AnchoredLayout::AnchoredLayout(Controls c)
    : BTN(c.BTN),
      Pic(c.Pic),
      GS(c.GS),
      GSV(c.GSV),
      VS(c.VS),
      VSV(c.VSV),
      Text1(c.Text1),
      nBtn(c.nBtn),
      nPic(c.nPic),
      nGS(c.nGS),
      nVS(c.nVS),
      nText(c.nText) {}

// An element's zone is told by where the skin put it (its distance to the edges at the
// design size). The position at the moment would tell the same at or above the design size,
// but a window shrunk below it (a drag one step too far, a smaller screen) pulled elements
// across the split lines, where they stayed: a stretched slider stopped stretching for good.
//
// A track in the right zone is moved first and then stretches from its new Left, which gives
// it back its own width; a track crossing splitX grows with the window.
void AnchoredLayout::follow(float W, float H) {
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
    followSliders(W, H);
    stretchTracks(W, H);
    for (int i = 1; i <= nPic; ++i) {
        tk::PictureBox& p = Pic(i);
        if (right(picR[i])) p.setLeft(W - picR[i]);
        if (below(picB[i])) p.setTop(H - picB[i]);
    }
}

// A vertical track that follows the bottom edge takes its thumb along, so the thumb keeps
// its place on the track until its owner places it again.
void AnchoredLayout::followSliders(float W, float H) {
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
}

// A track stretches when its far end at the design size lies past the split line. A window
// below its design size could ask for a negative size; the track then stays empty.
void AnchoredLayout::stretchTracks(float W, float H) {
    for (int i = 1; i <= nGS; ++i) {
        tk::PictureBox& track = GS(i);
        if (right(gsM[i])) track.setWidth(std::max(0.0f, W - gsM[i] - track.Left()));
    }
    for (int i = 1; i <= nVS; ++i) {
        tk::PictureBox& track = VS(i);
        if (below(vsM[i])) track.setHeight(std::max(0.0f, H - vsM[i] - track.Top()));
    }
}
