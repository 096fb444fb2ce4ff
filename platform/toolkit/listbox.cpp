#include "platform/toolkit/listbox.h"

#include <QFontMetrics>

namespace tk {

ListBox::ListBox(Control* container, QString name, int index)
    : Control(Kind::ListBox, container, std::move(name), index) {}

void ListBox::AddItem(const QString& text, int index) {
    if (index < 0 || index > ListCount()) index = ListCount();
    rows_.insert(index, text);
    if (listIndex_ >= index) ++listIndex_;
    changed(PropText | PropValue);
}

bool ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    rows_.removeAt(index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    clampTop();
    changed(PropText | PropValue);
    return true;
}

void ListBox::Clear() {
    rows_.clear();
    listIndex_ = -1;
    topIndex_ = 0;
    changed(PropText | PropValue);
}

QString ListBox::List(int index) const {
    return index >= 0 && index < ListCount() ? rows_[index] : QString();
}

void ListBox::setList(int index, const QString& text) {
    if (index < 0 || index >= ListCount()) return;
    rows_[index] = text;
    changed(PropText);
}

void ListBox::setListIndex(int i) {
    if (i < -1 || i >= ListCount() || i == listIndex_) return;
    listIndex_ = i;
    if (i >= 0) scrollIntoView(i);
    changed(PropValue);
    if (Click) Click();
}

void ListBox::setTopIndex(int i) {
    topIndex_ = i;
    clampTop();
    changed(PropValue);
}

int ListBox::rowHeightPx() const {
    return std::max(1, QFontMetrics(Font()).height());
}

int ListBox::visibleRows() const {
    const float inner = Height() / tk::kTwipsPerPixel - (border_ ? 4 : 0);
    return std::max(0, static_cast<int>(inner / rowHeightPx()));
}

int ListBox::rowAt(float y) const {
    const float py = y / tk::kTwipsPerPixel - (border_ ? 2 : 0);
    if (py < 0) return -1;
    const int row = topIndex_ + static_cast<int>(py / rowHeightPx());
    return row < ListCount() ? row : -1;
}

void ListBox::clampTop() {
    // An empty list has nothing to scroll: its rows are not measured, so its font is loaded
    // only once it has rows to show.
    if (rows_.isEmpty()) {
        topIndex_ = 0;
        return;
    }
    const int maxTop = std::max(0, ListCount() - std::max(1, visibleRows()));
    topIndex_ = std::clamp(topIndex_, 0, maxTop);
}

void ListBox::scrollIntoView(int row) {
    const int rows = std::max(1, visibleRows());
    if (row < topIndex_)
        topIndex_ = row;
    else if (row >= topIndex_ + rows)
        topIndex_ = row - rows + 1;
    clampTop();
}

void ListBox::setForeColor(uint32_t bgr) {
    foreColor_ = bgr & 0x00FFFFFFu;
    changed(PropStyle);
}

void ListBox::setSelColors(uint32_t back, uint32_t fore) {
    selBack_ = back & 0x00FFFFFFu;
    selFore_ = fore & 0x00FFFFFFu;
    changed(PropStyle);
}

void ListBox::setBorderStyle(int b) {
    border_ = b;
    changed(PropStyle);
}

void ListBox::setOwnScrollBar(bool v) {
    if (v == ownScrollBar_) return;
    ownScrollBar_ = v;
    changed(PropStyle);
}

void ListBox::sizeChanged() {
    const int old = topIndex_;
    clampTop();
    if (old != topIndex_) changed(PropValue);
}

void ListBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::ListBox) return;
    const auto& o = static_cast<const ListBox&>(other);
    foreColor_ = o.foreColor_;
    selBack_ = o.selBack_;
    selFore_ = o.selFore_;
    border_ = o.border_;
    ownScrollBar_ = o.ownScrollBar_;
    changed(PropStyle);
}

}  // namespace tk
