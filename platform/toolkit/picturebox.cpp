#include "platform/toolkit/picturebox.h"

#include <QPainter>

#include "platform/toolkit/form.h"

namespace tk {

namespace {

QSizeF clientSize(const Control& c) {
    if (c.kind() == Kind::Form) {
        const auto& f = static_cast<const Form&>(c);
        return {f.ScaleWidth(), f.ScaleHeight()};
    }
    if (c.kind() == Kind::PictureBox) {
        const auto& p = static_cast<const PictureBox&>(c);
        return {p.ScaleWidth(), p.ScaleHeight()};
    }
    return {c.Width(), c.Height()};
}

QColor bgrColor(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

PictureBox::PictureBox(Control* container, QString name, int index)
    : Control(Kind::PictureBox, container, std::move(name), index) {
    setBackColor(0x00F0F0F0);
}

void PictureBox::setPicture(const BoxPicture& p) {
    picture_ = p;
    imageDirty_ = true;
    changed(PropPicture);
    if (autoSize_) fitToPicture();
}

void PictureBox::setAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    if (v) fitToPicture();
}

void PictureBox::fitToPicture() {
    if (picture_.isNull()) return;
    const float b = border_ ? 2 * 2 * tk::kTwipsPerPixel : 0.0f;
    const float w = picture_.width() * tk::kTwipsPerPixel + b,
                h = picture_.height() * tk::kTwipsPerPixel + b;
    if (w != Width() || h != Height()) Move(Left(), Top(), w, h);
}

void PictureBox::setAlign(int a) {
    if (a == align_) return;
    align_ = a;
    changed(PropGeometry);
    if (a != AlignNone && container()) layoutDocked(*container());
}

void PictureBox::setBorderStyle(int b) {
    if (b == border_) return;
    border_ = b;
    imageDirty_ = true;
    changed(PropStyle);
    if (autoSize_) fitToPicture();
}

void PictureBox::setAutoRedraw(bool v) {
    autoRedraw_ = v;
}

float PictureBox::ScaleWidth() const {
    return std::max(0.0f, Width() - (border_ ? 4 * tk::kTwipsPerPixel : 0.0f));
}

float PictureBox::ScaleHeight() const {
    return std::max(0.0f, Height() - (border_ ? 4 * tk::kTwipsPerPixel : 0.0f));
}

QImage& PictureBox::image() {
    const QSize want(std::max(1, qRound(ScaleWidth() / tk::kTwipsPerPixel)),
                     std::max(1, qRound(ScaleHeight() / tk::kTwipsPerPixel)));
    if (imageDirty_ || image_.size() != want) rebuildImage();
    return image_;
}

void PictureBox::rebuildImage() {
    const QSize want(std::max(1, qRound(ScaleWidth() / tk::kTwipsPerPixel)),
                     std::max(1, qRound(ScaleHeight() / tk::kTwipsPerPixel)));
    image_ = QImage(want, QImage::Format_RGB32);
    image_.fill(bgrColor(BackColor()));
    if (!picture_.isNull()) {
        QPainter p(&image_);
        picture_.draw(p, QPoint(0, 0), image_.rect());
    }
    imageDirty_ = false;
}

void PictureBox::Refresh() {
    changed(PropPicture);
}

void PictureBox::Cls() {
    rebuildImage();
    image_.fill(bgrColor(BackColor()));
    changed(PropPicture);
}

void PictureBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::PictureBox) return;
    const auto& o = static_cast<const PictureBox&>(other);
    border_ = o.border_;
    autoRedraw_ = o.autoRedraw_;
    autoSize_ = o.autoSize_;
    setPicture(o.picture_);
    setAlign(o.align_);
}

void PictureBox::sizeChanged() {
    imageDirty_ = true;
    layoutDocked(*this);
    if (align_ != AlignNone && container()) layoutDocked(*container());
}

void PictureBox::visibilityChanged() {
    if (align_ != AlignNone && container()) layoutDocked(*container());
}

void PictureBox::layoutDocked(Control& container) {
    // Resizing a docked box inside the layout comes back here; one pass is enough.
    static thread_local std::vector<const Control*> busy;
    if (std::find(busy.begin(), busy.end(), &container) != busy.end()) return;
    busy.push_back(&container);
    const QSizeF cs = clientSize(container);
    float l = 0, t = 0, r = cs.width(), b = cs.height();
    const std::vector<Control*> kids = container.children();
    for (Control* c : kids) {
        if (c->kind() != Kind::PictureBox || !c->Visible()) continue;
        auto* p = static_cast<PictureBox*>(c);
        const float w = std::max(0.0f, r - l), h = std::max(0.0f, b - t);
        switch (p->align_) {
            case AlignTop:
                p->Move(l, t, w, p->Height());
                t += p->Height();
                break;
            case AlignBottom:
                p->Move(l, b - p->Height(), w, p->Height());
                b -= p->Height();
                break;
            case AlignLeft:
                p->Move(l, t, p->Width(), h);
                l += p->Width();
                break;
            case AlignRight:
                p->Move(r - p->Width(), t, p->Width(), h);
                r -= p->Width();
                break;
            default:
                break;
        }
    }
    busy.pop_back();
}

}  // namespace tk
