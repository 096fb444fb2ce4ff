#include "frontend/bridge.h"

#include <QMouseEvent>
#include <QWidget>
#include <cmath>

#include "frontend/keymap.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"

namespace frontend {

int toPixels(float twips) {
    return static_cast<int>(std::nearbyint(twips / tk::kTwipsPerPixel));
}

QColor bgr(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

Qt::CursorShape cursorShape(int p) {
    switch (p) {
        case tk::PointerArrow:
            return Qt::ArrowCursor;
        case tk::PointerCross:
            return Qt::CrossCursor;
        case tk::PointerIBeam:
            return Qt::IBeamCursor;
        case tk::PointerSizeAll:
            return Qt::SizeAllCursor;
        case tk::PointerSizeNESW:
            return Qt::SizeBDiagCursor;
        case tk::PointerSizeNS:
            return Qt::SizeVerCursor;
        case tk::PointerSizeNWSE:
            return Qt::SizeFDiagCursor;
        case tk::PointerSizeWE:
            return Qt::SizeHorCursor;
        case tk::PointerUpArrow:
            return Qt::UpArrowCursor;
        case tk::PointerHourglass:
            return Qt::WaitCursor;
        case tk::PointerNoDrop:
            return Qt::ForbiddenCursor;
        case tk::PointerHand:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

void applyPointer(QWidget& w, const tk::Control& c) {
    // A widget that never had a shape of its own has the default already: taking it off
    // again made Qt set the window's cursor anew for every control a skin load made.
    if (c.MousePointer() == tk::PointerDefault) {
        if (w.testAttribute(Qt::WA_SetCursor)) w.unsetCursor();
    } else
        w.setCursor(cursorShape(c.MousePointer()));
}

QPoint clientOffset(const tk::Control& c) {
    if (c.kind() == tk::Kind::PictureBox && static_cast<const tk::PictureBox&>(c).BorderStyle())
        return {2, 2};
    return {};
}

namespace {

int buttonCode(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return tk::ButtonLeft;
        case Qt::RightButton:
            return tk::ButtonRight;
        case Qt::MiddleButton:
            return tk::ButtonMiddle;
        default:
            return 0;
    }
}

int buttonsCode(Qt::MouseButtons bs) {
    int v = 0;
    if (bs & Qt::LeftButton) v |= tk::ButtonLeft;
    if (bs & Qt::RightButton) v |= tk::ButtonRight;
    if (bs & Qt::MiddleButton) v |= tk::ButtonMiddle;
    return v;
}

// The pointer in control c's widget. The X server places an event against where the window
// was when it made the event; a frameless form moves itself (the skin window's frame drag),
// and the moves of a drag that queue up while the program is busy would each be off by the
// moves made since, the window running ahead of the pointer. So on such a form the point is
// taken from the screen against where the model has the form and the control now (the
// widgets follow the model later), as Windows gives it.
QPointF localPosition(const tk::Control& c, const QMouseEvent& e) {
    const tk::Form* f = c.form();
    if (!f || f->BorderStyle() != tk::BorderNone) return e.position();
    QPoint origin(toPixels(f->Left()), toPixels(f->Top()));
    for (const tk::Control* k = &c; k != f && k->container(); k = k->container())
        origin += QPoint(toPixels(k->Left()), toPixels(k->Top())) + clientOffset(*k->container());
    return e.globalPosition() - QPointF(origin);
}

}  // namespace

bool widgetTakesInput(const tk::Control* c) {
    return tk::Toolkit::instance().alive(c) && c->TakesFocus();
}

bool forwardMouse(tk::Control* c, MouseKind kind, const QMouseEvent& e) {
    auto& kit = tk::Toolkit::instance();
    if (!kit.alive(c)) return false;
    const QPointF p = localPosition(*c, e) - QPointF(clientOffset(*c));
    const float x = static_cast<float>(p.x() * tk::kTwipsPerPixel),
                y = static_cast<float>(p.y() * tk::kTwipsPerPixel);
    const int shift = shiftState(e.modifiers());
    switch (kind) {
        case MouseKind::Press:
            if (const int b = buttonCode(e.button())) kit.mouseDown(*c, b, shift, x, y);
            break;
        case MouseKind::Move:
            kit.mouseMove(*c, buttonsCode(e.buttons()), shift, x, y);
            break;
        case MouseKind::Release:
            if (const int b = buttonCode(e.button())) kit.mouseUp(*c, b, shift, x, y);
            break;
        case MouseKind::DoubleClick:
            if (const int b = buttonCode(e.button())) kit.mouseDoubleClick(*c, b, shift, x, y);
            break;
    }
    return true;
}

}  // namespace frontend
