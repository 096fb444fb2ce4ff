// The layout steps of a frame drag and the re-placement that holds the window at the skin's
// design size. All distances in twips.
#include <algorithm>
#include <initializer_list>

#include "interaction/framedrag.h"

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
    for (int p : {6, 3, 8, 9, 10, 11, 12}) Pict(p).setLeft(Pict(p).Left() + d);
    List(1).setLeft(List(1).Left() + d);
    VEKR.setWidth(VEKR.Width() + d);
}

void FrameDrag::growDown(float d) {
    d = limitShrink(d, {form_.Height(), List(1).Height(), VEKR.Height()});
    form_.setHeight(form_.Height() + d);
    for (int p : {3, 12, 11}) Pict(p).setTop(Pict(p).Top() + d);
    List(1).setHeight(List(1).Height() + d);
    VEKR.setHeight(VEKR.Height() + d);
}

void FrameDrag::moveLeftEdge(float d) {
    d = -limitShrink(-d, {form_.Width(), VEKR.Width()});
    form_.setLeft(form_.Left() + d);
    growRight(-d);
}

// The divider stops where it meets the column's right side: further right it slid under
// piece 9 and could no longer be grabbed.
void FrameDrag::moveDivider(float d) {
    tk::ListBox& l = List(1);
    const float toRight = Pict(9).Left() - (Pict(8).Left() + Pict(8).Width());
    d = d > 0 ? std::min(d, std::max(0.0f, std::min(l.Width(), toRight)))
              : limitShrink(d, {VEKR.Width()});
    for (int p : {8, 10, 11}) Pict(p).setLeft(Pict(p).Left() + d);
    l.setLeft(l.Left() + d);
    l.setWidth(l.Width() - d);
    VEKR.setWidth(VEKR.Width() + d);
}

void FrameDrag::restoreMinHeight() {
    form_.setHeight(static_cast<float>(skinH));
    const float top2 = Pict(2).Top();
    // The corner piece goes back to the bottom edge, as the loader places it (lining it up
    // with piece 2's top would push a corner taller than the bottom strip out of the window).
    Pict(3).setTop(form_.Height() - Pict(3).Height());
    Pict(12).setTop(top2 - Pict(12).Height());
    Pict(11).setTop(top2 - Pict(11).Height());
    tk::ListBox& l = List(1);
    l.setTop(Pict(10).Height() + Pict(7).Height() - 10);
    l.setHeight(Pict(11).Top() - l.Top() + 40);
    VEKR.setTop(Pict(7).Height());
    VEKR.setHeight(form_.Height() - Pict(2).Height() - Pict(7).Height());
}

// The playlist column is rebuilt from the right edge with List(1) keeping its width.
void FrameDrag::restoreMinWidth() {
    form_.setWidth(skinW);
    const float W = form_.Width();
    tk::ListBox& l = List(1);
    Pict(6).setLeft(W - Pict(6).Width());
    Pict(3).setLeft(W - Pict(3).Width());
    Pict(9).setLeft(W - Pict(5).Width() - Pict(9).Width());
    Pict(8).setLeft(Pict(9).Left() - l.Width() + 150 - Pict(8).Width());
    Pict(10).setLeft(Pict(8).Left());
    Pict(11).setLeft(Pict(8).Left());
    Pict(12).setLeft(Pict(9).Left());
    l.setLeft(W - Pict(5).Width() - Pict(9).Width() - l.Width() + 120);
    VEKR.setLeft(Pict(4).Width());
    const float paneRight = VEKR.Width() + VEKR.Left();
    if (paneRight >= l.Left())
        VEKR.setWidth(W - Pict(4).Width() - Pict(5).Width());
    else
        VEKR.setWidth(W - Pict(4).Width() - (W - Pict(8).Left()));
}
