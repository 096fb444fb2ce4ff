#include "platform/toolkit/toolkit.h"

#include <algorithm>

#include "platform/toolkit/checkbox.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/optionbutton.h"

namespace tk {

namespace {

// Runs an event handler through a copy: the handler may destroy the control that holds it.
template <class F, class... A>
void fire(const F& handler, A&&... args) {
    if (!handler) return;
    F copy = handler;
    copy(std::forward<A>(args)...);
}

}  // namespace

Toolkit& Toolkit::instance() {
    static Toolkit t;
    return t;
}

void Toolkit::addObserver(Observer* o) {
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void Toolkit::removeObserver(Observer* o) {
    std::erase(observers_, o);
}

void Toolkit::setFlushRequest(std::function<void()> request) {
    flushRequest_ = std::move(request);
    flushRequested_ = false;
    if (flushRequest_ && !pendingSet_.empty()) {
        flushRequested_ = true;
        flushRequest_();
    }
}

void Toolkit::flush() {
    flushRequested_ = false;
    // Announce in creation order; an observer may create more objects meanwhile.
    while (!pending_.empty()) {
        const auto [c, number] = pending_.front();
        pending_.pop_front();
        auto it = pendingSet_.find(c);
        if (it == pendingSet_.end() || it->second != number) continue;  // removed meanwhile
        pendingSet_.erase(it);
        const auto obs = observers_;
        for (Observer* o : obs)
            if (alive(c)) o->created(*c);
    }
}

std::vector<Control*> Toolkit::objects() const {
    std::vector<Control*> out;
    out.reserve(index_.size());
    for (Control* c : objects_)
        if (c) out.push_back(c);
    return out;
}

std::vector<Form*> Toolkit::forms() const {
    std::vector<Form*> out;
    for (Control* c : objects_)
        if (c && c->kind() == Kind::Form) out.push_back(static_cast<Form*>(c));
    return out;
}

bool Toolkit::alive(const Control* c) const {
    return c && index_.count(c);
}

void Toolkit::added(Control& c) {
    // Holes are dropped once they are half of the list, so it stays within twice the live
    // objects.
    if (objects_.size() >= 64 && index_.size() < objects_.size() / 2) {
        std::erase(objects_, nullptr);
        for (size_t i = 0; i < objects_.size(); ++i) index_[objects_[i]] = i;
    }
    index_[&c] = objects_.size();
    objects_.push_back(&c);
    pending_.emplace_back(&c, ++additions_);
    pendingSet_[&c] = additions_;
    if (flushRequest_ && !flushRequested_) {
        flushRequested_ = true;
        flushRequest_();
    }
}

void Toolkit::removed(Control& c) {
    const bool announced = pendingSet_.erase(&c) == 0;
    if (auto it = index_.find(&c); it != index_.end()) {
        objects_[it->second] = nullptr;
        index_.erase(it);
    }
    if (focus_ == &c) focus_ = nullptr;
    if (capture_ == &c) {
        capture_ = nullptr;
        captureButtons_ = 0;
    }
    if (!announced) return;
    const auto obs = observers_;
    for (Observer* o : obs) o->destroyed(c);
}

void Toolkit::notifyChanged(Control& c, unsigned props) {
    if (observers_.empty()) return;
    if (pendingSet_.count(&c)) return;
    const auto obs = observers_;
    for (Observer* o : obs) o->changed(c, props);
}

void Toolkit::setFocus(Control* c) {
    if (c == focus_ || (c && !c->TakesFocus())) return;
    Control* old = focus_;
    focus_ = c;
    if (old) fire(old->LostFocus);
    if (focus_ != c || !c) return;
    notifyChanged(*c, PropFocus);
    fire(c->GotFocus);
}

int Toolkit::keyDown(int keyCode, int shift) {
    Control* c = focus_;
    if (!c) return keyCode;
    Form* f = c->form();
    if (f && f != c && f->KeyPreview && f->KeyDown) {
        fire(f->KeyDown, keyCode, shift);
        if (keyCode == 0 || !alive(c)) return keyCode;
    }
    fire(c->KeyDown, keyCode, shift);
    return keyCode;
}

Control* Toolkit::enabledTarget(Control& c, float& x, float& y) const {
    // A disabled container takes its children's input with it: the input goes to the
    // container of the outermost disabled one.
    Control* blocked = nullptr;
    for (Control* k = &c; k; k = k->container())
        if (!k->Enabled()) blocked = k;
    if (!blocked) return &c;
    Control* t = &c;
    for (; t != blocked; t = t->container()) {
        x += t->Left();
        y += t->Top();
    }
    if (!blocked->container()) return nullptr;  // a disabled form takes no input
    x += blocked->Left();
    y += blocked->Top();
    return blocked->container();
}

namespace {

// Coordinates of a point given in `from`'s twips, in `to`'s twips (same form).
QPointF translate(const Control& from, const Control& to, float x, float y) {
    if (&from == &to) return {x, y};
    return from.toScreen(QPointF(x, y)) - to.toScreen(QPointF(0, 0));
}

}  // namespace

// A control hidden while it held the capture (a double click that switched the layout) gets
// no release from the window system: the capture ends with its showing, as on Windows.
bool Toolkit::dropHiddenCapture() {
    if (!capture_ || !alive(capture_)) return false;
    bool hidden = false;
    for (const Control* k = capture_; k && k->kind() != Kind::Form; k = k->container())
        hidden = hidden || !k->Visible();
    if (!hidden) return false;
    capture_ = nullptr;
    captureButtons_ = 0;
    clickArmed_ = true;
    return true;
}

// A press goes to the control holding the capture while another button is down, else to the
// control under the pointer, which takes the capture.
Control* Toolkit::pressTarget(Control& c, int button, float& x, float& y) {
    dropHiddenCapture();
    Control* t = moveTarget(c, x, y);
    if (t) {
        capture_ = t;
        captureButtons_ |= button;
    }
    return t;
}

void Toolkit::mouseDown(Control& c, int button, int shift, float x, float y) {
    Control* t = pressTarget(c, button, x, y);
    if (!t) return;
    fire(t->MouseDown, button, shift, x, y);
    if (button == ButtonLeft && alive(t) && t->kind() == Kind::ListBox) {
        auto* l = static_cast<ListBox*>(t);
        const int row = l->rowAt(y);
        if (row >= 0) l->setListIndex(row);
    }
}

Control* Toolkit::moveTarget(Control& c, float& x, float& y) const {
    if (!capture_ || !alive(capture_)) return enabledTarget(c, x, y);
    const QPointF p = translate(c, *capture_, x, y);
    x = static_cast<float>(p.x());
    y = static_cast<float>(p.y());
    return capture_;
}

void Toolkit::mouseMove(Control& c, int buttons, int shift, float x, float y) {
    dropHiddenCapture();
    Control* t = moveTarget(c, x, y);
    if (t) fire(t->MouseMove, buttons, shift, x, y);
}

void Toolkit::mouseUp(Control& c, int button, int shift, float x, float y) {
    if (dropHiddenCapture()) return;  // the release of a press whose control is gone
    Control* t = moveTarget(c, x, y);
    captureButtons_ &= ~button;
    const bool wasCaptured = t && t == capture_;
    const bool clickPending = wasCaptured && clickArmed_;
    if (captureButtons_ == 0) {
        capture_ = nullptr;
        clickArmed_ = true;
    }
    if (!t) return;
    fire(t->MouseUp, button, shift, x, y);
    if (!alive(t) || !clickPending || button != ButtonLeft) return;
    // A click needs the release inside the control that took the press.
    if (x < 0 || y < 0 || x >= t->Width() || y >= t->Height()) return;
    click(*t);
}

void Toolkit::click(Control& t) {
    switch (t.kind()) {
        case Kind::CheckBox:
            static_cast<CheckBox&>(t).userToggle();
            break;
        case Kind::OptionButton:
            static_cast<OptionButton&>(t).setValue(true);
            break;
        case Kind::ListBox:
        case Kind::ComboBox:
        case Kind::HScrollBar:
        case Kind::VScrollBar:
        case Kind::DriveListBox:
        case Kind::DirListBox:
        case Kind::FileListBox:
            break;  // their Click is their selection's
        default:
            fire(t.Click);
    }
}

void Toolkit::mouseDoubleClick(Control& c, int button, int shift, float x, float y) {
    Control* t = pressTarget(c, button, x, y);
    if (!t) return;
    if (button == ButtonLeft) {
        // The release after a double click gives no second Click.
        clickArmed_ = false;
        fire(t->DblClick);
    } else {
        fire(t->MouseDown, button, shift, x, y);
    }
}

bool Toolkit::systemDrag(Form& f, int edges) {
    if (!systemDrag_ || !systemDrag_(f, edges)) return false;
    capture_ = nullptr;
    captureButtons_ = 0;
    clickArmed_ = true;
    return true;
}

void Toolkit::wheel(uint32_t wParam) {
    fire(wheel_, wParam);
}

}  // namespace tk
