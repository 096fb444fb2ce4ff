#pragma once

#include <QObject>
#include <unordered_map>
#include <unordered_set>

#include "frontend/captionruns.h"
#include "frontend/windowsystem.h"
#include "platform/toolkit/toolkit.h"

class QKeyEvent;
class QWidget;

namespace tk {
class Label;
}

namespace platform {
class Reports;
}

namespace frontend {

class MirrorBase;

// Shows every toolkit form as a Qt window and every control as a widget, for as long as
// they live (captions that stand next to each other in their container's stacking order
// share one widget: CaptionRuns), and feeds the user's wheel and keys into the toolkit. Attach one
// front end after the QApplication exists; it owns the widgets it makes.
//
// Wheel events over any window of the program go to the toolkit's wheel handler; key
// presses go to the toolkit's focus holder, and reach the Qt widget itself only when that
// widget shows the focus holder and the handlers left the key alone. A widget the user
// clicks or tabs into takes the toolkit's focus; the focus Qt moves by itself (a window
// coming to the front) does not.
//
// A form that is hidden when announced gets its window and its controls' widgets only when it
// is first shown (the options dialog, the about box), and a hidden picture that holds no other
// control gets its widget only when it is first shown or given a control to hold: until then
// widgetOf() gives null for them, and the model's state is applied in full when they are built.
//
// Frame drags that the program cannot do itself (Wayland) go to the window system
// (WindowSystem); `reports`, when given, hears of window-system features the desktop lacks.
class Frontend : public QObject, public tk::Observer {
  public:
    explicit Frontend(platform::Reports* reports = nullptr);
    ~Frontend() override;

    // The widget that shows a control (null before its announcement or after its end); for a
    // caption, the widget of its run.
    QWidget* widgetOf(const tk::Control* c) const;
    // Builds the widgets of every object waiting to be announced, now.
    void flushNow();

    void created(tk::Control& c) override;
    void destroyed(tk::Control& c) override;
    void changed(tk::Control& c, unsigned props) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    MirrorBase* build(tk::Control& c);
    void mirror(tk::Control& c);
    bool keepDormant(tk::Control& c);
    static bool waitsHidden(const tk::Control& c);
    void wakeControl(tk::Control& c);
    void wake(tk::Form& form);
    void syncCommon(tk::Control& c, MirrorBase& m, unsigned props);
    void syncCaption(tk::Label& l, unsigned props);
    void place(tk::Control& c, QWidget& w);
    void restack(const tk::Control* container);
    void restackOne(const tk::Control& c);
    void passInput(const tk::Control& c);
    bool ours(QObject* o) const;
    bool keyPress(QObject* receiver, QKeyEvent& e);
    // The control a widget (or a part of one, like a combo box's editor) shows.
    tk::Control* controlOf(QObject* o) const;

    std::unordered_map<const tk::Control*, MirrorBase*> widgets_;
    std::unordered_map<const QWidget*, tk::Control*> controls_;
    CaptionRuns captions_;
    bool batching_ = false;  // inside a flush: restacks wait for its end
    std::unordered_set<const tk::Control*> restackLater_;
    // Announced but not yet built: the forms hidden since their announcement and what is on
    // them, and hidden pictures that hold no control.
    std::unordered_set<const tk::Control*> dormant_;
    WindowSystem windows_;
};

}  // namespace frontend
