#include "platform/toolkit/optionbutton.h"

namespace tk {

OptionButton::OptionButton(Control* container, QString name, int index)
    : Control(Kind::OptionButton, container, std::move(name), index) {
    setBackColor(0x00F0F0F0);
}

void OptionButton::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    changed(PropText);
}

void OptionButton::setValue(bool v) {
    if (v == value_) return;
    value_ = v;
    changed(PropValue);
    if (!v) return;
    if (Control* box = container()) {
        const std::vector<Control*> group = box->children();
        for (Control* c : group)
            if (c != this && c->kind() == Kind::OptionButton)
                static_cast<OptionButton*>(c)->setValue(false);
    }
    if (Click) Click();
}

void OptionButton::setForeColor(uint32_t bgr) {
    foreColor_ = bgr & 0x00FFFFFFu;
    changed(PropStyle);
}

void OptionButton::setStyle(int s) {
    if (s == style_) return;
    style_ = s;
    changed(PropStyle);
}

void OptionButton::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::OptionButton) return;
    const auto& o = static_cast<const OptionButton&>(other);
    caption_ = o.caption_;
    foreColor_ = o.foreColor_;
    style_ = o.style_;
    changed(PropText | PropStyle);  // a copy starts cleared: one button of a group is set
}

}  // namespace tk
