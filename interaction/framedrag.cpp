// Frame dragging: press, move, release and double click on the frame pieces Pict(2..12).
#include "skin/frmobh.h"

void FrmOBH::Pict_MouseDown(int p, int /*button*/, int /*shift*/, float x, float y) {
    pressX = x;
    pressY = y;
    if (p == 8 || WindowState() == tk::StateNormal) frameDrag = true;

    const float w3 = Pict(3).Width();
    const float h3 = Pict(3).Height();
    if (h3 - y < 300 && w3 - x < 300)
        cornerZone = CornerZone::Corner;
    else if (h3 - y < 200)
        cornerZone = CornerZone::Bottom;
    else if (w3 - x < 200)
        cornerZone = CornerZone::Right;
    else
        cornerZone = CornerZone::None;  // so no later drag acts in an earlier press's mode

    const float h2 = Pict(2).Height();
    if (h2 - y < 200)
        barZone = BarZone::Bottom;
    else if (x < 200)
        barZone = BarZone::Left;
    else
        barZone = BarZone::None;
    if (frameDrag && p != 8 && handOverDrag(p)) frameDrag = false;
}

void FrmOBH::Pict_MouseMove(int p, int /*button*/, int /*shift*/, float x, float y) {
    clearHover();
    if (Width() < skinW || Height() < skinH) frameDrag = false;
    if (frameDrag) dragFrame(p, x - pressX, y - pressY);
    setFrameCursors(x, y);
    Refresh();
}

void FrmOBH::dragFrame(int p, float dx, float dy) {
    switch (p) {
        case 2:
            if (barZone == BarZone::Bottom)
                growDown(dy);
            else if (barZone == BarZone::Left)
                moveLeftEdge(dx);
            break;
        case 3:
            if (cornerZone == CornerZone::Corner) {
                growDown(dy);
                growRight(dx);
            } else if (cornerZone == CornerZone::Bottom) {
                growDown(dy);
            } else if (cornerZone == CornerZone::Right) {
                growRight(dx);
            }
            break;
        case 4:
            moveLeftEdge(dx);
            break;
        case 5:
            growRight(dx);
            break;
        case 6:
        case 7:
            Move(Left() + dx, Top() + dy);
            break;
        case 8:
            moveDivider(dx);
            break;
        default:
            break;
    }
}

// The cursors of pieces 2 and 3 follow the pointer's place in the piece under it.
void FrmOBH::setFrameCursors(float x, float y) {
    tk::PictureBox& p2 = Pict(2);
    const float h2 = p2.Height();
    int c2 = x < 200 ? tk::PointerSizeWE : tk::PointerDefault;
    if (h2 - y < 200) c2 = tk::PointerSizeNS;
    p2.setMousePointer(c2);

    tk::PictureBox& p3 = Pict(3);
    const float w3 = p3.Width();
    const float h3 = p3.Height();
    int c3 = (w3 - x < 200 && h3 - y > 300) ? tk::PointerSizeWE : tk::PointerDefault;
    if (h3 - y < 200 && w3 - x > 300) c3 = tk::PointerSizeNS;
    if (h3 - y < 300 && w3 - x < 300) c3 = tk::PointerSizeNWSE;
    p3.setMousePointer(c3);
}

void FrmOBH::Pict_MouseUp(int /*p*/, int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    frameDrag = false;
    if (Height() < skinH) restoreMinHeight();
    if (Width() < skinW) restoreMinWidth();
    focusController();
}

void FrmOBH::Pict_DblClick(int p) {
    if (p == 6 || p == 7) full();
    PanL.setVisible(false);
}
