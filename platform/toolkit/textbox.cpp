#include "platform/toolkit/textbox.h"

namespace tk {

TextBox::TextBox(Control* container, QString name, int index)
    : Control(Kind::TextBox, container, std::move(name), index) {}

void TextBox::setText(const QString& t) {
    const QString v = maxLength_ > 0 ? t.left(maxLength_) : t;
    if (v == text_) return;
    text_ = v;
    changed(PropText);
    if (Change) Change();
}

void TextBox::setForeColor(uint32_t bgr) {
    foreColor_ = bgr & 0x00FFFFFFu;
    changed(PropStyle);
}

void TextBox::setBorderStyle(int b) {
    border_ = b;
    changed(PropStyle);
}

void TextBox::setAlignment(int a) {
    alignment_ = a;
    changed(PropStyle);
}

void TextBox::setLocked(bool v) {
    locked_ = v;
    changed(PropStyle);
}

void TextBox::setMaxLength(int n) {
    maxLength_ = std::max(0, n);
    changed(PropStyle);
}

void TextBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::TextBox) return;
    const auto& o = static_cast<const TextBox&>(other);
    foreColor_ = o.foreColor_;
    border_ = o.border_;
    alignment_ = o.alignment_;
    locked_ = o.locked_;
    maxLength_ = o.maxLength_;
    text_ = o.text_;  // a copy starts with the designed text, without Change
    changed(PropText | PropStyle);
}

}  // namespace tk
