#include "platform/toolkit/combobox.h"

namespace tk {

ComboBox::ComboBox(Control* container, QString name, int index)
    : Control(Kind::ComboBox, container, std::move(name), index) {}

void ComboBox::setText(const QString& t) {
    if (t == text_) return;
    text_ = t;
    const int match = items_.indexOf(t);
    if (match != listIndex_) {
        listIndex_ = match;
        changed(PropValue);
    }
    changed(PropText);
    if (Change) Change();
}

void ComboBox::AddItem(const QString& text, int index) {
    if (index < 0 || index > ListCount()) index = ListCount();
    items_.insert(index, text);
    if (listIndex_ >= index) ++listIndex_;
    changed(PropText | PropValue);
}

bool ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    items_.removeAt(index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    changed(PropText | PropValue);
    return true;
}

void ComboBox::Clear() {
    items_.clear();
    listIndex_ = -1;
    text_.clear();
    changed(PropText | PropValue);
}

QString ComboBox::List(int index) const {
    return index >= 0 && index < ListCount() ? items_[index] : QString();
}

void ComboBox::setListIndex(int i) {
    if (i < -1 || i >= ListCount() || i == listIndex_) return;
    listIndex_ = i;
    changed(PropValue);
    const QString t = i >= 0 ? items_[i] : QString();
    if (t != text_) {
        text_ = t;
        changed(PropText);
    }
    if (Click) Click();
}

void ComboBox::setStyle(int s) {
    style_ = s;
    changed(PropStyle);
}

void ComboBox::setForeColor(uint32_t bgr) {
    foreColor_ = bgr & 0x00FFFFFFu;
    changed(PropStyle);
}

void ComboBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::ComboBox) return;
    const auto& o = static_cast<const ComboBox&>(other);
    style_ = o.style_;
    foreColor_ = o.foreColor_;
    changed(PropStyle);
}

}  // namespace tk
