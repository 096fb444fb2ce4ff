#include "platform/toolkit/checkbox.h"

namespace tk {

CheckBox::CheckBox(Control* container, QString name, int index)
    : Control(Kind::CheckBox, container, std::move(name), index) {
    setBackColor(0x00F0F0F0);
}

void CheckBox::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    changed(PropText);
}

void CheckBox::setValue(int v) {
    if (v < 0 || v > 2 || v == value_) return;
    value_ = v;
    changed(PropValue);
    if (Click) Click();
}

void CheckBox::userToggle() {
    if (!Enabled()) return;
    setValue(value_ == 1 ? 0 : 1);
}

void CheckBox::setForeColor(uint32_t bgr) {
    foreColor_ = bgr & 0x00FFFFFFu;
    changed(PropStyle);
}

void CheckBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::CheckBox) return;
    const auto& o = static_cast<const CheckBox&>(other);
    caption_ = o.caption_;
    value_ = o.value_;
    foreColor_ = o.foreColor_;
    changed(PropText | PropValue | PropStyle);
}

}  // namespace tk
