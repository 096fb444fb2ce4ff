#include "platform/toolkit/image.h"

namespace tk {

Image::Image(Control* container, QString name, int index)
    : Control(Kind::Image, container, std::move(name), index) {}

void Image::setPicture(const QImage& p) {
    picture_ = p;
    changed(PropPicture);
    if (!stretch_ && !p.isNull())
        Move(Left(), Top(), p.width() * tk::kTwipsPerPixel, p.height() * tk::kTwipsPerPixel);
}

void Image::setStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    changed(PropPicture);
    if (!v) setPicture(picture_);
}

void Image::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::Image) return;
    const auto& o = static_cast<const Image&>(other);
    stretch_ = o.stretch_;
    picture_ = o.picture_;
    changed(PropPicture);
}

}  // namespace tk
