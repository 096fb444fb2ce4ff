#include "platform/toolkit/form.h"

#include <QPainter>

#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"

namespace tk {

namespace {

// Nominal frame of each border style, pixels; the front end reports the real one.
QMargins nominalFrame(int border) {
    switch (border) {
        case BorderNone:
            return {};
        case BorderFixedToolWindow:
        case BorderSizableToolWindow:
            return {3, 20, 3, 3};
        default:
            return {4, 27, 4, 4};
    }
}

}  // namespace

Form::Form(QString name) : Control(Kind::Form, nullptr, std::move(name)) {
    margins_ = nominalFrame(border_);
    setBackColor(0x00F0F0F0);
}

Form::~Form() {
    if (Toolkit::instance().focus() == this) Toolkit::instance().setFocus(nullptr);
}

void Form::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    changed(PropText);
}

void Form::setWindowState(int s) {
    if (s < StateNormal || s > StateMaximized || s == state_) return;
    const int old = state_;
    state_ = s;
    changed(PropWindow);
    if (s == StateMaximized) {
        if (old == StateNormal) normalRect_ = QRectF(Left(), Top(), Width(), Height());
        const QSize px = Toolkit::instance().screenSizePx();
        const float w = px.width() * tk::kTwipsPerPixel, h = px.height() * tk::kTwipsPerPixel;
        if (w != Width() || h != Height() || Left() != 0 || Top() != 0) {
            // setGeometry runs Resize itself when the size changed.
            const bool sized = w != Width() || h != Height();
            setGeometry(0, 0, w, h);
            if (sized) return;
        }
    } else if (s == StateNormal && old == StateMaximized && normalRect_.isValid()) {
        const QRectF r = normalRect_;
        const bool sized = r.width() != Width() || r.height() != Height();
        setGeometry(r.left(), r.top(), r.width(), r.height());
        if (sized) return;
    }
    fireResize();
}

void Form::Show() {
    Load();
    setVisible(true);
    if (!shownOnce_) {
        shownOnce_ = true;
        fireResize();
    }
}

void Form::Hide() {
    setVisible(false);
}

void Form::setBorderStyle(int b) {
    if (b == border_) return;
    border_ = b;
    margins_ = nominalFrame(b);
    changed(PropWindow | PropStyle);
}

void Form::setShowInTaskbar(bool v) {
    if (v == taskbar_) return;
    taskbar_ = v;
    changed(PropWindow);
}

void Form::setIcon(const QImage& i) {
    icon_ = i;
    changed(PropWindow);
}

void Form::setOpacity(int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == opacity_) return;
    opacity_ = alpha;
    changed(PropWindow);
}

void Form::setTopmost(bool v) {
    topmost_ = v;
    // Always reported: the program re-asserts the flag after other windows took the top.
    changed(PropWindow);
}

bool Form::startSystemDrag(int edges) {
    return Toolkit::instance().systemDrag(*this, edges);
}

void Form::systemResized(float width, float height) {
    if (SystemResize)
        SystemResize(width, height);
    else
        Move(Left(), Top(), width, height);
    // A size the form did not take goes back to the window.
    if (Width() != width || Height() != height) changed(PropGeometry);
}

float Form::ScaleWidth() const {
    return std::max(0.0f, Width() - (margins_.left() + margins_.right()) * tk::kTwipsPerPixel);
}

float Form::ScaleHeight() const {
    return std::max(0.0f, Height() - (margins_.top() + margins_.bottom()) * tk::kTwipsPerPixel);
}

void Form::setFrameMargins(QMargins m) {
    if (m == margins_) return;
    margins_ = m;
    changed(PropGeometry);
    sizeChanged();
}

QImage& Form::image() {
    const QSize want(qRound(ScaleWidth() / tk::kTwipsPerPixel),
                     qRound(ScaleHeight() / tk::kTwipsPerPixel));
    if (image_.size() != want) {
        QImage grown(want.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        const uint32_t c = BackColor();
        grown.fill(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        if (!image_.isNull()) QPainter(&grown).drawImage(0, 0, image_);
        image_ = grown;
    }
    return image_;
}

void Form::Refresh() {
    changed(PropPicture);
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    if (LoadEvent) LoadEvent();
}

bool Form::Unload(int unloadMode) {
    auto& kit = Toolkit::instance();
    int cancel = 0;
    // Copies: a handler may destroy the form, and with it the handler itself.
    if (auto query = QueryUnload) query(cancel, unloadMode);
    if (!kit.alive(this)) return true;  // a handler destroyed the form
    if (cancel) return false;
    if (auto unload = UnloadEvent) unload(cancel);
    if (!kit.alive(this)) return true;
    if (cancel) return false;
    Hide();
    loaded_ = false;
    shownOnce_ = false;
    return true;
}

Control* Form::findControl(const QString& name, int index) const {
    for (Control* c : Toolkit::instance().objects())
        if (c != this && c->form() == this && c->Name() == name && c->Index() == index) return c;
    return nullptr;
}

void Form::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::Form) return;
    const auto& o = static_cast<const Form&>(other);
    setCaption(o.caption_);
    setBorderStyle(o.border_);
    setShowInTaskbar(o.taskbar_);
    setIcon(o.icon_);
}

void Form::sizeChanged() {
    PictureBox::layoutDocked(*this);
}

}  // namespace tk
