#include "platform/toolkit/commandbutton.h"

namespace tk {

CommandButton::CommandButton(Control* container, QString name, int index)
    : Control(Kind::CommandButton, container, std::move(name), index) {
    setBackColor(0x00F0F0F0);
}

void CommandButton::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    changed(PropText);
}

void CommandButton::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::CommandButton) return;
    const auto& o = static_cast<const CommandButton&>(other);
    caption_ = o.caption_;
    changed(PropText);
}

}  // namespace tk
