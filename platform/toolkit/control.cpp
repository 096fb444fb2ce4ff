#include "platform/toolkit/control.h"

#include <algorithm>
#include <unordered_map>

#include "platform/toolkit/form.h"
#include "platform/toolkit/toolkit.h"

namespace tk {

Control::Control(Kind kind, Control* container, QString name, int index)
    : kind_(kind), name_(std::move(name)), index_(index) {
    if (kind_ == Kind::Form) visible_ = false;
    if (container) {
        container_ = container;
        container->children_.push_back(this);
    }
    Toolkit::instance().added(*this);
}

namespace {

// A control appears once among its container's children; the newest are at the end and are
// usually the first to go, so the search runs from there.
void removeChild(std::vector<Control*>& children, Control* c) {
    auto it = std::find(children.rbegin(), children.rend(), c);
    if (it != children.rend()) children.erase(std::next(it).base());
}

}  // namespace

Control::~Control() {
    Toolkit::instance().removed(*this);
    detachChildren();
    if (container_) removeChild(container_->children_, this);
}

void Control::detachChildren() {
    for (Control* c : children_) c->container_ = nullptr;
    children_.clear();
}

void Control::setGeometry(float l, float t, float w, float h) {
    // Sizes below 0 are refused by the Windows toolkit; keep them at 0.
    w = std::max(w, 0.0f);
    h = std::max(h, 0.0f);
    const bool moved = l != left_ || t != top_;
    const bool sized = w != width_ || h != height_;
    if (!moved && !sized) return;
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
    changed(PropGeometry);
    if (sized) {
        sizeChanged();
        fireResize();
    }
}

void Control::fireResize() {
    if (Resize) Resize();
}

void Control::setLeft(float v) {
    setGeometry(v, top_, width_, height_);
}
void Control::setTop(float v) {
    setGeometry(left_, v, width_, height_);
}
void Control::setWidth(float v) {
    setGeometry(left_, top_, v, height_);
}
void Control::setHeight(float v) {
    setGeometry(left_, top_, width_, v);
}

void Control::Move(float left, float top, std::optional<float> width, std::optional<float> height) {
    setGeometry(left, top, width.value_or(width_), height.value_or(height_));
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(PropVisible);
    visibilityChanged();
}

bool Control::shownOnScreen() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return true;
}

void Control::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed(PropEnabled);
}

void Control::setTakesFocus(bool v) {
    if (v == takesFocus_) return;
    takesFocus_ = v;
    changed(PropEnabled);
}

void Control::setToolTipText(const QString& t) {
    if (t == toolTip_) return;
    toolTip_ = t;
    changed(PropText);
}

void Control::setMousePointer(int code) {
    if (code == pointer_) return;
    pointer_ = code;
    changed(PropPointer);
}

void Control::setBackColor(uint32_t bgr) {
    bgr &= 0x00FFFFFFu;
    if (bgr == backColor_) return;
    backColor_ = bgr;
    changed(PropStyle);
}

void Control::setFont(const QFont& f) {
    if (f == font_) return;
    font_ = f;
    changed(PropStyle);
}

void Control::setRegion(std::optional<QRegion> r) {
    region_ = std::move(r);
    changed(PropRegion);
}

void Control::setContainer(Control* c) {
    if (c == container_) return;
    for (Control* p = c; p; p = p->container_)
        if (p == this) return;  // a control cannot hold itself
    if (container_) removeChild(container_->children_, this);
    container_ = c;
    if (c) c->children_.push_back(this);
    changed(PropParent | PropGeometry | PropZOrder);
}

Form* Control::form() const {
    const Control* c = this;
    while (c->container_) c = c->container_;
    return c->kind_ == Kind::Form ? static_cast<Form*>(const_cast<Control*>(c)) : nullptr;
}

void Control::ZOrder(int position) {
    if (!container_) {
        changed(PropZOrder);  // a form: raise or lower the window
        return;
    }
    auto& sib = container_->children_;
    // Raising the newest control, as a skin load does for each of its elements, moves nothing.
    const bool inPlace = position == 1 ? sib.front() == this : sib.back() == this;
    if (!inPlace) {
        removeChild(sib, this);
        if (position == 1)
            sib.insert(sib.begin(), this);
        else
            sib.push_back(this);
    }
    changed(PropZOrder);
}

void Control::raiseInOrder(const std::vector<Control*>& order) {
    std::unordered_map<Control*, std::vector<Control*>> raised;  // container: its raised ones
    std::vector<Control*> containers;
    for (Control* c : order) {
        if (!c->container_) {
            c->ZOrder(0);
            continue;
        }
        auto [it, fresh] = raised.try_emplace(c->container_);
        if (fresh) containers.push_back(c->container_);
        it->second.push_back(c);
    }
    for (Control* k : containers) {
        auto& moved = raised[k];
        // A control named twice ends where its last raise puts it.
        std::unordered_map<const Control*, size_t> last;
        for (size_t i = 0; i < moved.size(); ++i) last[moved[i]] = i;
        std::vector<Control*> tail;
        for (size_t i = 0; i < moved.size(); ++i)
            if (last[moved[i]] == i) tail.push_back(moved[i]);
        std::erase_if(k->children_, [&](Control* c) { return last.count(c) > 0; });
        k->children_.insert(k->children_.end(), tail.begin(), tail.end());
        k->changed(PropChildOrder);
    }
}

QPointF Control::toForm(QPointF p) const {
    for (const Control* c = this; c && c->kind_ != Kind::Form; c = c->container_)
        p += QPointF(c->left_, c->top_);
    return p;
}

QPointF Control::toScreen(QPointF p) const {
    p = toForm(p);
    if (Form* f = form()) {
        const QMargins m = f->frameMargins();
        p += QPointF(f->Left() + m.left() * tk::kTwipsPerPixel,
                     f->Top() + m.top() * tk::kTwipsPerPixel);
    }
    return p;
}

void Control::SetFocus() {
    Toolkit::instance().setFocus(this);
}

bool Control::hasFocus() const {
    return Toolkit::instance().focus() == this;
}

// The font before the geometry: a control that measures itself as it is sized (a list box's
// rows) measures in the font it is given, not in the application's, which nothing shown uses.
void Control::copyFrom(const Control& o) {
    setFont(o.font_);
    setGeometry(o.left_, o.top_, o.width_, o.height_);
    setEnabled(o.enabled_);
    setTakesFocus(o.takesFocus_);
    setMousePointer(o.pointer_);
    setBackColor(o.backColor_);
    setToolTipText(o.toolTip_);
}

void Control::changed(unsigned props) {
    Toolkit::instance().notifyChanged(*this, props);
}

}  // namespace tk
