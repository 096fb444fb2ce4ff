#include "frontend/frontend.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <unordered_set>

#include "frontend/captionrun.h"
#include "frontend/formwindow.h"
#include "frontend/keymap.h"
#include "frontend/listboxwidget.h"
#include "frontend/nativecontrols.h"
#include "frontend/paintedcontrol.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/optionbutton.h"

namespace frontend {
namespace {

// Marks the longest subsequence of `wanted` whose positions in `now` rise (patience sorting).
std::vector<bool> longestInOrder(const std::vector<QWidget*>& wanted,
                                 const std::unordered_map<const QObject*, int>& now) {
    const size_t n = wanted.size();
    std::vector<int> pos(n);
    for (size_t i = 0; i < n; ++i) pos[i] = now.at(wanted[i]);
    std::vector<int> tops;           // tops[k]: index in wanted ending a run of length k + 1
    std::vector<int> before(n, -1);  // the element before i in its run
    for (size_t i = 0; i < n; ++i) {
        auto it = std::lower_bound(tops.begin(), tops.end(), pos[i],
                                   [&](int t, int p) { return pos[size_t(t)] < p; });
        if (it != tops.begin()) before[i] = *std::prev(it);
        if (it == tops.end())
            tops.push_back(int(i));
        else
            *it = int(i);
    }
    std::vector<bool> keep(n, false);
    for (int i = tops.empty() ? -1 : tops.back(); i >= 0; i = before[size_t(i)])
        keep[size_t(i)] = true;
    return keep;
}

}  // namespace

Frontend::Frontend(platform::Reports* reports) : windows_(reports) {
    auto& kit = tk::Toolkit::instance();
    kit.addObserver(this);
    kit.setFlushRequest(
        [this] { QMetaObject::invokeMethod(this, &Frontend::flushNow, Qt::QueuedConnection); });
    kit.setSystemDragHandler([this](tk::Form& f, int edges) {
        QWidget* w = widgetOf(&f);
        return w && windows_.startDrag(*w, edges);
    });
    qApp->installEventFilter(this);
}

Frontend::~Frontend() {
    auto& kit = tk::Toolkit::instance();
    kit.setFlushRequest(nullptr);
    kit.setSystemDragHandler(nullptr);
    kit.removeObserver(this);
    qApp->removeEventFilter(this);
    // Top-level windows first: they delete their child widgets.
    for (auto& [c, m] : widgets_) m->control = nullptr;
    std::vector<QWidget*> tops;
    for (auto& [c, m] : widgets_)
        if (!m->widget()->parentWidget()) tops.push_back(m->widget());
    // Hidden first, so that deleting their children costs no repaint work.
    for (QWidget* w : tops) w->hide();
    for (QWidget* w : tops) delete w;
}

QWidget* Frontend::widgetOf(const tk::Control* c) const {
    auto it = widgets_.find(c);
    if (it != widgets_.end()) return it->second->widget();
    return captions_.runOf(c);
}

void Frontend::flushNow() {
    auto& kit = tk::Toolkit::instance();
    // Many controls announced at once (a skin being built): Qt works out what each new widget
    // uncovers against all its siblings while a window updates, so a skin of n controls took
    // n² region operations. The windows' updates are off for the batch; they repaint once.
    constexpr size_t kBatch = 64;
    std::vector<QWidget*> paused;
    if (kit.pendingCount() > kBatch)
        for (auto& [c, m] : widgets_)
            if (c->kind() == tk::Kind::Form && m->widget()->updatesEnabled()) {
                m->widget()->setUpdatesEnabled(false);
                paused.push_back(m->widget());
            }
    // Controls announced together are stacked once, each container after all its children.
    batching_ = true;
    kit.flush();
    batching_ = false;
    const auto later = std::move(restackLater_);
    restackLater_.clear();
    for (const tk::Control* container : later)
        if (kit.alive(container)) restack(container);
    for (QWidget* w : paused) w->setUpdatesEnabled(true);
}

MirrorBase* Frontend::build(tk::Control& c) {
    switch (c.kind()) {
        case tk::Kind::Form:
            return new FormWindow(static_cast<tk::Form*>(&c));
        case tk::Kind::PictureBox:
        case tk::Kind::Image:
        case tk::Kind::Flash:
            return new PaintedControl(&c);
        case tk::Kind::Label:
            return nullptr;  // shown by its run
        case tk::Kind::TextBox:
            return new TextBoxWidget(&c);
        case tk::Kind::ListBox:
            return new ListBoxWidget(&c);
        case tk::Kind::CheckBox:
            return new CheckBoxWidget(&c);
        case tk::Kind::OptionButton:
            if (static_cast<tk::OptionButton&>(c).Style() == 1) return new ToggleOptionWidget(&c);
            return new OptionWidget(&c);
        case tk::Kind::Frame:
            return new FrameWidget(&c);
        case tk::Kind::ComboBox:
            return new ComboWidget(&c);
        case tk::Kind::CommandButton:
            return new ButtonWidget(&c);
        case tk::Kind::HScrollBar:
        case tk::Kind::VScrollBar:
            return new ScrollBarWidget(&c);
        case tk::Kind::DriveListBox:
            return new DriveWidget(&c);
        case tk::Kind::DirListBox:
        case tk::Kind::FileListBox:
            return new PathListWidget(&c);
    }
    return nullptr;
}

void Frontend::created(tk::Control& c) {
    if (c.kind() == tk::Kind::Label) {
        captions_.created(static_cast<tk::Label&>(c));
        syncCaption(static_cast<tk::Label&>(c), tk::PropAll);
        return;
    }
    if (widgets_.count(&c) || keepDormant(c)) return;
    mirror(c);
}

// A hidden form, and whatever is on a form still waiting, is left for its first showing: the
// forms the first window does not show cost nothing at start-up. So is a hidden control that
// holds no other and never takes the focus: the skin's button state pictures, which are never
// shown, are most of the skin window's controls, and its text field template is one.
bool Frontend::keepDormant(tk::Control& c) {
    const tk::Form* form = c.form();
    if (!form) return false;
    if (form == &c ? !c.Visible() : dormant_.count(form) > 0 || waitsHidden(c)) {
        dormant_.insert(&c);
        return true;
    }
    return false;
}

// Only controls that never take the focus (pictures, or any the model keeps out of it): a
// widget built late stands last in its window's Tab order.
bool Frontend::waitsHidden(const tk::Control& c) {
    const bool picture = c.kind() == tk::Kind::PictureBox || c.kind() == tk::Kind::Image;
    return (picture || !c.TakesFocus()) && !c.Visible() && c.children().empty();
}

// A hidden control that waited is built once it shows or holds another; the container's
// widgets are stacked again once it holds a widget of its own.
void Frontend::wakeControl(tk::Control& c) {
    if (waitsHidden(c)) return;
    dormant_.erase(&c);
    mirror(c);
    if (c.children().empty()) return;
    if (batching_)
        restackLater_.insert(&c);
    else
        restack(&c);
}

// Builds a dormant form with everything on it, the form last so that its window shows once
// whole; the containers are stacked after all their children are in.
void Frontend::wake(tk::Form& form) {
    std::vector<tk::Control*> waiting;
    for (tk::Control* c : tk::Toolkit::instance().objects())
        if (c != &form && dormant_.count(c) && c->form() == &form && !waitsHidden(*c))
            waiting.push_back(c);
    dormant_.erase(&form);
    for (tk::Control* c : waiting) dormant_.erase(c);
    const bool outer = batching_;
    batching_ = true;
    for (tk::Control* c : waiting) mirror(*c);
    mirror(form);
    batching_ = outer;
    std::vector<const tk::Control*> containers{&form};
    for (tk::Control* c : waiting)
        if (!c->children().empty()) containers.push_back(c);
    if (outer) {  // the flush under way stacks them at its end
        restackLater_.insert(containers.begin(), containers.end());
        return;
    }
    restackLater_.clear();
    for (const tk::Control* c : containers) restack(c);
}

void Frontend::mirror(tk::Control& c) {
    MirrorBase* m = build(c);
    if (!m) return;
    widgets_[&c] = m;
    controls_[m->widget()] = &c;
    m->ownFocus = m->widget()->focusPolicy();
    // Children that were announced before they were put into this container.
    for (tk::Control* child : c.children())
        if (QWidget* w = widgetOf(child)) place(*child, *w);
    syncCommon(c, *m, tk::PropAll);
    m->sync(tk::PropAll);
}

void Frontend::destroyed(tk::Control& c) {
    if (c.kind() == tk::Kind::Label) {
        captions_.destroyed(static_cast<tk::Label&>(c));
        return;
    }
    if (dormant_.erase(&c)) return;
    auto it = widgets_.find(&c);
    if (it == widgets_.end()) return;
    MirrorBase* m = it->second;
    widgets_.erase(it);
    m->control = nullptr;
    QWidget* w = m->widget();
    controls_.erase(w);
    // Widgets of controls that outlive this one must not go down with it.
    for (QObject* o : w->children())
        if (auto* cw = qobject_cast<QWidget*>(o); cw && controls_.count(cw)) {
            cw->hide();
            cw->setParent(nullptr);
        }
    // Controls go in bursts (a skin torn down for the next, the program's end); each hidden
    // widget would cost its window a pass over all its siblings while the window updates. Its
    // updates are off until the event loop comes back.
    if (QWidget* top = w->window(); top != w && top->updatesEnabled()) {
        top->setUpdatesEnabled(false);
        QMetaObject::invokeMethod(
            this,
            [top = QPointer<QWidget>(top)] {
                if (top) top->setUpdatesEnabled(true);
            },
            Qt::QueuedConnection);
    }
    captions_.containerGone(c);
    w->hide();
    // The widget may be inside one of its own event handlers.
    w->deleteLater();
}

void Frontend::changed(tk::Control& c, unsigned props) {
    if (c.kind() == tk::Kind::Label) {
        syncCaption(static_cast<tk::Label&>(c), props);
        return;
    }
    if (dormant_.count(&c)) {
        // Built with all its state when its form first shows; one moved onto a built form
        // is built now.
        if (c.kind() == tk::Kind::Form) {
            if (c.Visible()) wake(static_cast<tk::Form&>(c));
        } else if (const tk::Form* f = c.form(); !f || !dormant_.count(f)) {
            wakeControl(c);
        }
        return;
    }
    auto it = widgets_.find(&c);
    if (it == widgets_.end()) return;
    syncCommon(c, *it->second, props);
    it->second->sync(props);
}

void Frontend::place(tk::Control& c, QWidget& w) {
    if (c.kind() == tk::Kind::Form) return;
    QWidget* parent = widgetOf(c.container());
    if (w.parentWidget() != parent) {
        w.setParent(parent);  // hides it; visibility is applied below
    }
    if (!parent) {
        w.hide();
        return;
    }
    const QPoint o = clientOffset(*c.container());
    w.setGeometry(toPixels(c.Left()) + o.x(), toPixels(c.Top()) + o.y(),
                  std::max(0, toPixels(c.Width())), std::max(0, toPixels(c.Height())));
    w.setVisible(c.Visible());
}

// Stacks the container's child widgets in the order of its controls, its captions first
// put into runs. The widgets that keep their order (the longest run already in order) stay;
// each other one goes right under the one that follows it, from the top down, so
// restacking a skin whose elements mostly keep their order moves few widgets.
void Frontend::restack(const tk::Control* container) {
    QWidget* parent = widgetOf(container);
    if (!parent) return;
    captions_.regroup(*container, *parent);
    std::vector<QWidget*> wanted;
    for (tk::Control* child : container->children())
        if (QWidget* w = widgetOf(child);
            w && w->parentWidget() == parent && (wanted.empty() || wanted.back() != w))
            wanted.push_back(w);
    std::unordered_map<const QObject*, int> now;
    for (QObject* o : parent->children()) now.emplace(o, static_cast<int>(now.size()));
    const std::vector<bool> keep = longestInOrder(wanted, now);
    QWidget* above = nullptr;
    for (size_t i = wanted.size(); i-- > 0;) {
        if (!keep[i]) {
            if (above)
                wanted[i]->stackUnder(above);
            else
                wanted[i]->raise();
        }
        above = wanted[i];
    }
    if (container->kind() == tk::Kind::Form) static_cast<FormWindow*>(parent)->keepShapeOnTop();
}

// A control is raised to the top or lowered to the bottom of its siblings, and a new one comes
// on top: only its own widget moves then. Restacking every sibling on every change made
// building a skin of n controls take n² widget moves, each of which costs Qt a pass over the
// siblings.
void Frontend::restackOne(const tk::Control& c) {
    const tk::Control* container = c.container();
    QWidget* w = widgetOf(&c);
    if (!container || !w || !w->parentWidget()) return;
    if (batching_) {
        restackLater_.insert(container);
        return;
    }
    const auto& siblings = container->children();
    const QObjectList& stacked = w->parentWidget()->children();
    if (!siblings.empty() && siblings.back() == &c) {
        if (stacked.isEmpty() || stacked.back() != w) w->raise();
        if (container->kind() == tk::Kind::Form)
            static_cast<FormWindow*>(w->parentWidget())->keepShapeOnTop();
    } else if (!siblings.empty() && siblings.front() == &c) {
        if (stacked.isEmpty() || stacked.front() != w) w->lower();
    } else {
        restack(container);
    }
}

void Frontend::passInput(const tk::Control& c) {
    bool enabled = true;
    for (const tk::Control* k = &c; k; k = k->container()) enabled = enabled && k->Enabled();
    if (c.kind() == tk::Kind::Label)
        captions_.passInput(static_cast<const tk::Label&>(c), enabled);
    else if (QWidget* w = widgetOf(&c))
        w->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    for (const tk::Control* child : c.children()) passInput(*child);
}

// A caption's widget is its run's: a new place in the stacking order, another container or
// another enabled state may move it into another run.
void Frontend::syncCaption(tk::Label& l, unsigned props) {
    captions_.changed(l, props);
    const tk::Control* container = l.container();
    if (!container || !(props & (tk::PropZOrder | tk::PropParent | tk::PropEnabled))) return;
    if (batching_)
        restackLater_.insert(container);
    else
        restack(container);
}

void Frontend::syncCommon(tk::Control& c, MirrorBase& m, unsigned props) {
    QWidget& w = *m.widget();
    if (c.kind() != tk::Kind::Form &&
        (props & (tk::PropGeometry | tk::PropVisible | tk::PropParent)))
        place(c, w);
    if (props & (tk::PropZOrder | tk::PropParent)) restackOne(c);
    if (props & tk::PropChildOrder) {
        if (batching_)
            restackLater_.insert(&c);
        else
            restack(&c);
    }
    if (props & (tk::PropEnabled | tk::PropParent)) {
        // A disabled control, and everything in it, passes its mouse input to its container.
        passInput(c);
        if (c.kind() != tk::Kind::PictureBox && c.kind() != tk::Kind::Image &&
            c.kind() != tk::Kind::Flash && c.kind() != tk::Kind::Form)
            w.setEnabled(c.Enabled());
        if (c.kind() != tk::Kind::Form) {
            w.setFocusPolicy(c.TakesFocus() ? m.ownFocus : Qt::NoFocus);
            if (!c.TakesFocus() && w.hasFocus()) w.clearFocus();
        }
    }
    if (props & tk::PropPointer) applyPointer(w, c);
    if ((props & tk::PropText) && w.toolTip() != c.ToolTipText()) w.setToolTip(c.ToolTipText());
    if (c.kind() == tk::Kind::Form && (props & tk::PropWindow) &&
        static_cast<tk::Form&>(c).topmost())
        windows_.stayOnTopAsked();
    if ((props & tk::PropRegion) && c.kind() == tk::Kind::Form) {
        static_cast<FormWindow&>(m).applyShape(c.region());
    } else if (props & tk::PropRegion) {
        if (c.region())
            w.setMask(*c.region());
        else
            w.clearMask();
    }
    if ((props & tk::PropFocus) && c.kind() != tk::Kind::Form && w.focusPolicy() != Qt::NoFocus)
        w.setFocus(Qt::OtherFocusReason);
}

bool Frontend::ours(QObject* o) const {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    QWidget* top = w->window();
    for (auto& [c, m] : widgets_)
        if (c->kind() == tk::Kind::Form && m->widget() == top) return true;
    return false;
}

tk::Control* Frontend::controlOf(QObject* o) const {
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
        auto it = controls_.find(w);
        if (it != controls_.end()) return it->second;
    }
    return nullptr;
}

bool Frontend::keyPress(QObject* receiver, QKeyEvent& e) {
    // A key event travels from the focus widget up to its parents: take it at the first.
    // That is the window's own focus widget, also while no window of the program is active
    // (a display without a window manager never activates one).
    QWidget* top = qobject_cast<QWidget*>(receiver)->window();
    QWidget* first = top->focusWidget() ? top->focusWidget() : top;
    if (receiver != first) return false;
    const int vk = virtualKey(e);
    if (!vk) return false;
    auto& kit = tk::Toolkit::instance();
    const int left = kit.keyDown(vk, shiftState(e.modifiers()));
    if (left == 0) return true;
    // The focus holder's own widget edits text, moves in lists, presses buttons.
    QWidget* own = widgetOf(kit.focus());
    auto* target = qobject_cast<QWidget*>(receiver);
    return !(own && target && kit.focus()->kind() != tk::Kind::Form &&
             (own == target || own->isAncestorOf(target)));
}

bool Frontend::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel: {
            if (!ours(watched)) return false;
            auto& we = static_cast<QWheelEvent&>(*event);
            const int delta = we.angleDelta().y() ? we.angleDelta().y() : we.angleDelta().x();
            if (delta)
                tk::Toolkit::instance().wheel(wheelParam(delta, we.buttons(), we.modifiers()));
            return true;
        }
        case QEvent::KeyPress:
            if (!ours(watched)) return false;
            return keyPress(watched, static_cast<QKeyEvent&>(*event));
        case QEvent::WindowActivate: {
            // A window coming to the front does not move the toolkit's focus; nor does it give
            // a text box of its own a caret that would not take the keys.
            auto* w = qobject_cast<QWidget*>(watched);
            QWidget* own = widgetOf(tk::Toolkit::instance().focus());
            QWidget* qtFocus = QApplication::focusWidget();
            if (w && w->isWindow() && ours(w) && qtFocus && qtFocus->window() == w &&
                !(own && (own == qtFocus || own->isAncestorOf(qtFocus))))
                qtFocus->clearFocus();
            return false;
        }
        case QEvent::FocusIn: {
            const Qt::FocusReason r = static_cast<QFocusEvent&>(*event).reason();
            if (r != Qt::MouseFocusReason && r != Qt::TabFocusReason &&
                r != Qt::BacktabFocusReason && r != Qt::ShortcutFocusReason)
                return false;
            tk::Control* c = controlOf(watched);
            if (c && c->kind() != tk::Kind::Form && !c->hasFocus()) c->SetFocus();
            return false;
        }
        default:
            return false;
    }
}

}  // namespace frontend
