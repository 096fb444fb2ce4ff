#pragma once

#include <QSize>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tk {

class Control;
class Form;

// Told about every form and control of the process. created() is delivered after the
// object is fully constructed (at the next Toolkit::flush(), which the front end schedules
// through setFlushRequest), so an observer may cast it by kind(). destroyed() comes from the
// destructor, synchronously. changed() comes synchronously for objects already announced.
class Observer {
  public:
    virtual ~Observer() = default;
    virtual void created(Control& c) = 0;
    virtual void destroyed(Control& c) = 0;
    virtual void changed(Control& c, unsigned props) = 0;
};

// The process-wide registry of live forms and controls, the keyboard focus, the mouse
// capture and the input entry points through which the front end (or a test) feeds user
// input. One per process: Toolkit::instance().
class Toolkit {
  public:
    static Toolkit& instance();

    void addObserver(Observer* o);
    void removeObserver(Observer* o);
    // Called (once per batch) when objects wait to be announced; the front end queues a
    // flush() on its event loop. Without it, created() waits for an explicit flush().
    void setFlushRequest(std::function<void()> request);
    void flush();
    size_t pendingCount() const { return pendingSet_.size(); }

    // Every live object, in creation order.
    std::vector<Control*> objects() const;
    std::vector<Form*> forms() const;
    bool alive(const Control* c) const;

    // Screen size in pixels, used by maximised forms. Set by the program from its screen
    // service; 1920×1080 until then.
    QSize screenSizePx() const { return screen_; }
    void setScreenSizePx(QSize s) { screen_ = s; }

    // Keyboard focus: a form or a control (null: none). Setting it runs LostFocus of the old
    // and GotFocus of the new holder. A control that takes no focus is refused: the focus
    // stays where it was.
    Control* focus() const { return focus_; }
    void setFocus(Control* c);
    // A key typed while any of the program's windows has the real focus goes to the focus
    // holder's KeyDown (after its form's, when the form has KeyPreview). Returns the key
    // code the handlers left (0: swallowed).
    int keyDown(int keyCode, int shift);

    // Mouse input on control c, coordinates in c's twips. A disabled control passes its
    // input to its nearest enabled container. The control that took a press keeps the
    // moves and the release (capture) until the last button is up; Click follows a release
    // inside the control that took the press. A second press that the window system reports
    // as a double click gives DblClick instead of MouseDown (down, up, click, dblclick, up).
    // What a left click means depends on the kind: a plain Click for pictures, captions,
    // text boxes, frames, buttons and forms; a check box toggles and an option button sets
    // itself (their Click comes from the value change); a list box selects the row under a
    // press (its Click is the selection's).
    void mouseDown(Control& c, int button, int shift, float x, float y);
    void mouseMove(Control& c, int buttons, int shift, float x, float y);
    void mouseUp(Control& c, int button, int shift, float x, float y);
    void mouseDoubleClick(Control& c, int button, int shift, float x, float y);
    Control* capture() const { return capture_; }

    // The wheel: every wheel event that reaches a window of the program is given to this
    // handler with the Windows wParam: the delta (±120 a notch) in the high 16 bits, the key
    // and button state (MK_* bits) in the low 16 bits.
    void setWheelHandler(std::function<void(uint32_t wParam)> h) { wheel_ = std::move(h); }
    void wheel(uint32_t wParam);

    // Window-system drags. Where the program cannot place its windows itself (a Wayland
    // compositor keeps their positions to itself), a frame drag asks the window system to
    // move the window (edges 0) or resize it at the given edges (tk::WindowEdge bits) under
    // the press now held. The handler (the front end's) says whether the window system took
    // the drag; if it did, the press's capture ends here, as the window system keeps the
    // pointer until the drag is over. Without a handler no drag is taken.
    void setSystemDragHandler(std::function<bool(Form&, int edges)> h) {
        systemDrag_ = std::move(h);
    }
    bool systemDrag(Form& f, int edges);

    // Called by Control; not for general use.
    void added(Control& c);
    void removed(Control& c);
    void notifyChanged(Control& c, unsigned props);

  private:
    Toolkit() = default;
    Control* enabledTarget(Control& c, float& x, float& y) const;
    // The control that gets a move or release on `c`: the one holding the capture (with x, y
    // made its own), else the enabled control under the point.
    Control* moveTarget(Control& c, float& x, float& y) const;
    void click(Control& t);
    bool dropHiddenCapture();
    Control* pressTarget(Control& c, int button, float& x, float& y);

    std::vector<Observer*> observers_;
    // Objects in creation order, with a hole (nullptr) where one was removed, and where each
    // one stands: creating, finding and removing are constant time, so a skin of tens of
    // thousands of controls is built and torn down in linear time.
    std::vector<Control*> objects_;
    std::unordered_map<const Control*, size_t> index_;
    // Not yet announced, each with the number of its addition: an entry whose object was
    // removed (its address perhaps reused since) no longer matches pendingSet_ and is skipped.
    std::deque<std::pair<Control*, uint64_t>> pending_;
    std::unordered_map<const Control*, uint64_t> pendingSet_;
    uint64_t additions_ = 0;
    std::function<void()> flushRequest_;
    bool flushRequested_ = false;
    QSize screen_{1920, 1080};
    Control* focus_ = nullptr;
    Control* capture_ = nullptr;
    int captureButtons_ = 0;
    bool clickArmed_ = true;  // false after a double click until the buttons are up
    std::function<void(uint32_t)> wheel_;
    std::function<bool(Form&, int)> systemDrag_;
};

}  // namespace tk
