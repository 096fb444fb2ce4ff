// Frame dragging: press, move, release and double click on the frame pieces Pict(2..12).
#include "interaction/framedrag.h"
#include "skinfile/pieces.h"

using namespace skin::piece;

FrameDrag::FrameDrag(Controls c, Window& window)
    : form_(c.window),
      Pict(c.Pict),
      List(c.List),
      VEKR(c.VEKR),
      PanL(c.PanL),
      skinW(c.skinW),
      skinH(c.skinH),
      window_(window) {}

void FrameDrag::Pict_MouseDown(int p, float x, float y) {
    pressX = x;
    pressY = y;
    if (p == kDivider || form_.WindowState() == tk::StateNormal) dragging = true;

    const float w3 = Pict(kCorner).Width();
    const float h3 = Pict(kCorner).Height();
    if (h3 - y < 300 && w3 - x < 300)
        cornerZone = CornerZone::Corner;
    else if (h3 - y < 200)
        cornerZone = CornerZone::Bottom;
    else if (w3 - x < 200)
        cornerZone = CornerZone::Right;
    else
        cornerZone = CornerZone::None;  // so no later drag acts in an earlier press's mode

    const float h2 = Pict(kBottom).Height();
    if (h2 - y < 200)
        barZone = BarZone::Bottom;
    else if (x < 200)
        barZone = BarZone::Left;
    else
        barZone = BarZone::None;
    if (dragging && p != kDivider && handOverDrag(p)) dragging = false;
}

void FrameDrag::Pict_MouseMove(int p, float x, float y) {
    window_.clearHover();
    if (form_.Width() < skinW || form_.Height() < skinH) dragging = false;
    if (dragging) dragFrame(p, x - pressX, y - pressY);
    setFrameCursors(x, y);
    form_.Refresh();
}

void FrameDrag::dragFrame(int p, float dx, float dy) {
    switch (p) {
        case kBottom:
            if (barZone == BarZone::Bottom)
                growDown(dy);
            else if (barZone == BarZone::Left)
                moveLeftEdge(dx);
            break;
        case kCorner:
            if (cornerZone == CornerZone::Corner) {
                growDown(dy);
                growRight(dx);
            } else if (cornerZone == CornerZone::Bottom) {
                growDown(dy);
            } else if (cornerZone == CornerZone::Right) {
                growRight(dx);
            }
            break;
        case kLeft:
            moveLeftEdge(dx);
            break;
        case kRight:
            growRight(dx);
            break;
        case kTopRight:
        case kTopLeft:
            form_.Move(form_.Left() + dx, form_.Top() + dy);
            break;
        case kDivider:
            moveDivider(dx);
            break;
        default:
            break;
    }
}

// The cursors of pieces 2 and 3 follow the pointer's place in the piece under it.
void FrameDrag::setFrameCursors(float x, float y) {
    tk::PictureBox& p2 = Pict(kBottom);
    const float h2 = p2.Height();
    int c2 = x < 200 ? tk::PointerSizeWE : tk::PointerDefault;
    if (h2 - y < 200) c2 = tk::PointerSizeNS;
    p2.setMousePointer(c2);

    tk::PictureBox& p3 = Pict(kCorner);
    const float w3 = p3.Width();
    const float h3 = p3.Height();
    int c3 = (w3 - x < 200 && h3 - y > 300) ? tk::PointerSizeWE : tk::PointerDefault;
    if (h3 - y < 200 && w3 - x > 300) c3 = tk::PointerSizeNS;
    if (h3 - y < 300 && w3 - x < 300) c3 = tk::PointerSizeNWSE;
    p3.setMousePointer(c3);
}

void FrameDrag::Pict_MouseUp() {
    dragging = false;
    if (form_.Height() < skinH) restoreMinHeight();
    if (form_.Width() < skinW) restoreMinWidth();
    window_.focusController();
}

void FrameDrag::Pict_DblClick(int p) {
    if (p == kTopRight || p == kTopLeft) window_.full();
    PanL.setVisible(false);
}
