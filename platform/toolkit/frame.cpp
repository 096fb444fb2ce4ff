#include "platform/toolkit/frame.h"

namespace tk {

Frame::Frame(Control* container, QString name, int index)
    : Control(Kind::Frame, container, std::move(name), index) {
    setBackColor(0x00F0F0F0);
}

void Frame::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    changed(PropText);
}

void Frame::setForeColor(uint32_t bgr) {
    foreColor_ = bgr & 0x00FFFFFFu;
    changed(PropStyle);
}

void Frame::setBorderStyle(int b) {
    border_ = b;
    changed(PropStyle);
}

void Frame::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::Frame) return;
    const auto& o = static_cast<const Frame&>(other);
    caption_ = o.caption_;
    foreColor_ = o.foreColor_;
    border_ = o.border_;
    changed(PropText | PropStyle);
}

}  // namespace tk
