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

// Every test reads the element's position at that moment, after the earlier steps of the same
// pass: a track in the right zone is moved first and then passes the stretch test with its new
// Left, which gives it back its own width; a track crossing splitX grows with the window.
void AnchoredLayout::follow(float W, float H) {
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
    followSliders(W, H);
    stretchTracks(W, H);
    for (int i = 1; i <= nPic; ++i) {
        tk::PictureBox& p = Pic(i);
        if (p.Left() > splitX) p.setLeft(W - picR[i]);
        if (p.Top() > splitY) p.setTop(H - picB[i]);
    }
}

// A vertical track that follows the bottom edge takes its thumb along, so the thumb keeps
// its place on the track until its owner places it again.
void AnchoredLayout::followSliders(float W, float H) {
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
}

// A window below its design size (a drag stopped one step late) could ask for a negative
// size; the track then stays empty.
void AnchoredLayout::stretchTracks(float W, float H) {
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
}
