// Frame drags run by the window system. Where the program cannot place its windows (a
// Wayland compositor keeps their positions to itself), a press that would move the window or
// resize it at an edge asks the window system to do it, and the skin window follows the
// sizes it gives the way a drag's own steps would: the free pieces, List(1) and the video
// pane keep to the edges that moved.
#include <algorithm>

#include "interaction/framedrag.h"
#include "skinfile/pieces.h"

using namespace skin::piece;

namespace {

constexpr int kNoDrag = -1;

}  // namespace

bool FrameDrag::handOverDrag(int p) {
    int edges = kNoDrag;
    switch (p) {
        case kBottom:
            if (barZone == BarZone::Bottom)
                edges = tk::EdgeBottom;
            else if (barZone == BarZone::Left)
                edges = tk::EdgeLeft;
            break;
        case kCorner:
            if (cornerZone == CornerZone::Corner)
                edges = tk::EdgeRight | tk::EdgeBottom;
            else if (cornerZone == CornerZone::Bottom)
                edges = tk::EdgeBottom;
            else if (cornerZone == CornerZone::Right)
                edges = tk::EdgeRight;
            break;
        case kLeft:
            edges = tk::EdgeLeft;
            break;
        case kRight:
            edges = tk::EdgeRight;
            break;
        case kTopRight:
        case kTopLeft:
            edges = 0;  // a move
            break;
        default:
            break;
    }
    return edges != kNoDrag && form_.startSystemDrag(edges);
}

// The window system's resize keeps the window's other edges where they are on the screen,
// whichever edge it drags, so in the window's own coordinates every resize is a change of
// width and height at the right and bottom. It is held at the skin's design size, as the
// release of a drag holds it.
void FrameDrag::followSystemResize(float width, float height) {
    if (form_.WindowState() != tk::StateNormal) {
        form_.Move(form_.Left(), form_.Top(), width, height);
        return;
    }
    const float h = std::max(height, static_cast<float>(skinH));
    const float w = std::max(width, static_cast<float>(skinW));
    if (h != form_.Height()) growDown(h - form_.Height());
    if (w != form_.Width()) growRight(w - form_.Width());
}
