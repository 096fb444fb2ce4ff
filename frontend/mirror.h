#pragma once

#include <QMouseEvent>
#include <QWidget>

#include "frontend/bridge.h"
#include "frontend/shownrepaint.h"

namespace tk {
class Control;
}

namespace frontend {

// Base of every widget that shows a toolkit control: knows its control (null once the
// control is gone) and turns its mouse events into toolkit events. W is the Qt widget
// class; with passToWidget the widget also handles the events itself (text editing,
// native scroll bars).
class MirrorBase {
  public:
    virtual ~MirrorBase() = default;
    tk::Control* control = nullptr;
    // Pushes the control's state for the given tk::Prop bits onto the widget.
    virtual void sync(unsigned props) = 0;
    virtual QWidget* widget() = 0;
    // The widget's own focus policy, given back when its control takes the focus again.
    Qt::FocusPolicy ownFocus = Qt::NoFocus;
};

template <class W>
class Mirror : public W, public MirrorBase {
  public:
    explicit Mirror(tk::Control* c, bool passToWidget = false) : pass_(passToWidget) {
        control = c;
        W::setMouseTracking(true);
    }
    QWidget* widget() override { return this; }

  protected:
    bool event(QEvent* e) override { return shownRepaint_.handles(*this, *e) || W::event(e); }
    void mousePressEvent(QMouseEvent* e) override {
        forwardMouse(control, MouseKind::Press, *e);
        if (passes()) W::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        forwardMouse(control, MouseKind::Move, *e);
        if (passes()) W::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        forwardMouse(control, MouseKind::Release, *e);
        if (passes()) W::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        forwardMouse(control, MouseKind::DoubleClick, *e);
        if (passes()) W::mouseDoubleClickEvent(e);
    }

  private:
    // Forwarding may have run a handler that destroyed the control.
    bool passes() const { return pass_ && widgetTakesInput(control); }

    bool pass_;
    ShownRepaint shownRepaint_;
};

}  // namespace frontend
