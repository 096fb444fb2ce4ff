#pragma once

#include <QColor>
#include <QCursor>
#include <QPoint>
#include <cstdint>

class QMouseEvent;
class QWidget;

namespace tk {
class Control;
}

namespace frontend {

// Twips ↔ pixels: 15 twips to a pixel; halves round to the even neighbour.
int toPixels(float twips);
QColor bgr(uint32_t c);  // 0x00BBGGRR
Qt::CursorShape cursorShape(int mousePointer);
// Applies a control's MousePointer to its widget.
void applyPointer(QWidget& w, const tk::Control& c);

// Offset in pixels of a control's client area inside its widget (a bordered picture box
// draws its border there).
QPoint clientOffset(const tk::Control& c);

// Gives a Qt mouse event on the widget that shows control c to the toolkit, in c's twips.
// Returns false when the control is gone.
enum class MouseKind { Press, Move, Release, DoubleClick };
bool forwardMouse(tk::Control* c, MouseKind kind, const QMouseEvent& e);
// Whether the widget of a live control may handle the user's input itself (edit, select):
// not when the control is gone or takes no focus (a display-only field).
bool widgetTakesInput(const tk::Control* c);

}  // namespace frontend
