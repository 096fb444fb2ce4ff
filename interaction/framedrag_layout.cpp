// The layout steps of a frame drag and the re-placement that holds the window at the skin's
// design size. All distances in twips.
#include <algorithm>
#include <initializer_list>

#include "interaction/framedrag.h"
#include "skinfile/pieces.h"

using namespace skin::piece;

namespace {

// A shrinking step no larger than the smallest of `sizes`, so that none goes negative.
float limitShrink(float d, std::initializer_list<float> sizes) {
    if (d >= 0) return d;
    const float room = std::max(0.0f, std::min(sizes));
    return std::max(d, -room);
}

}  // namespace

void FrameDrag::growRight(float d) {
    d = limitShrink(d, {form_.Width(), VEKR.Width()});
    form_.setWidth(form_.Width() + d);
    for (int p : {kTopRight, kCorner, kDivider, kColumnRight, kColumnTop, kColumnBottomLeft,
                  kColumnBottomRight})
        Pict(p).setLeft(Pict(p).Left() + d);
    List(1).setLeft(List(1).Left() + d);
    VEKR.setWidth(VEKR.Width() + d);
}

void FrameDrag::growDown(float d) {
    d = limitShrink(d, {form_.Height(), List(1).Height(), VEKR.Height()});
    form_.setHeight(form_.Height() + d);
    for (int p : {kCorner, kColumnBottomRight, kColumnBottomLeft})
        Pict(p).setTop(Pict(p).Top() + d);
    List(1).setHeight(List(1).Height() + d);
    VEKR.setHeight(VEKR.Height() + d);
}

void FrameDrag::moveLeftEdge(float d) {
    d = -limitShrink(-d, {form_.Width(), VEKR.Width()});
    form_.setLeft(form_.Left() + d);
    growRight(-d);
}

// The divider stops where it meets the column's right side: further right it slid under
// the column's right border and could no longer be grabbed.
void FrameDrag::moveDivider(float d) {
    tk::ListBox& l = List(1);
    const float toRight =
        Pict(kColumnRight).Left() - (Pict(kDivider).Left() + Pict(kDivider).Width());
    d = d > 0 ? std::min(d, std::max(0.0f, std::min(l.Width(), toRight)))
              : limitShrink(d, {VEKR.Width()});
    for (int p : {kDivider, kColumnTop, kColumnBottomLeft}) Pict(p).setLeft(Pict(p).Left() + d);
    l.setLeft(l.Left() + d);
    l.setWidth(l.Width() - d);
    VEKR.setWidth(VEKR.Width() + d);
}

void FrameDrag::restoreMinHeight() {
    form_.setHeight(static_cast<float>(skinH));
    const float top2 = Pict(kBottom).Top();
    // The corner piece goes back to the bottom edge, as the loader places it (lining it up
    // with piece 2's top would push a corner taller than the bottom strip out of the window).
    Pict(kCorner).setTop(form_.Height() - Pict(kCorner).Height());
    Pict(kColumnBottomRight).setTop(top2 - Pict(kColumnBottomRight).Height());
    Pict(kColumnBottomLeft).setTop(top2 - Pict(kColumnBottomLeft).Height());
    tk::ListBox& l = List(1);
    l.setTop(Pict(kColumnTop).Height() + Pict(kTopLeft).Height() - 10);
    l.setHeight(Pict(kColumnBottomLeft).Top() - l.Top() + 40);
    VEKR.setTop(Pict(kTopLeft).Height());
    VEKR.setHeight(form_.Height() - Pict(kBottom).Height() - Pict(kTopLeft).Height());
}

// The playlist column is rebuilt from the right edge with List(1) keeping its width.
void FrameDrag::restoreMinWidth() {
    form_.setWidth(skinW);
    const float W = form_.Width();
    tk::ListBox& l = List(1);
    Pict(kTopRight).setLeft(W - Pict(kTopRight).Width());
    Pict(kCorner).setLeft(W - Pict(kCorner).Width());
    Pict(kColumnRight).setLeft(W - Pict(kRight).Width() - Pict(kColumnRight).Width());
    Pict(kDivider).setLeft(Pict(kColumnRight).Left() - l.Width() + 150 - Pict(kDivider).Width());
    Pict(kColumnTop).setLeft(Pict(kDivider).Left());
    Pict(kColumnBottomLeft).setLeft(Pict(kDivider).Left());
    Pict(kColumnBottomRight).setLeft(Pict(kColumnRight).Left());
    l.setLeft(W - Pict(kRight).Width() - Pict(kColumnRight).Width() - l.Width() + 120);
    VEKR.setLeft(Pict(kLeft).Width());
    const float paneRight = VEKR.Width() + VEKR.Left();
    if (paneRight >= l.Left())
        VEKR.setWidth(W - Pict(kLeft).Width() - Pict(kRight).Width());
    else
        VEKR.setWidth(W - Pict(kLeft).Width() - (W - Pict(kDivider).Left()));
}
