#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/toolkit/control.h"

namespace tk {

enum ComboStyle : int { ComboDropdown = 0, ComboSimple = 1, ComboDropdownList = 2 };

// A combo box: an editable text with a drop-down list of items. Choosing an item sets the
// text and ListIndex and runs Click; typing changes the text and runs Change; setting the
// text by code runs Change when it really changes.
class ComboBox : public Control {
  public:
    ComboBox(Control* container, QString name, int index = -1);

    const QString& Text() const { return text_; }
    void setText(const QString& t);
    void AddItem(const QString& text, int index = -1);
    bool RemoveItem(int index);
    void Clear();
    QString List(int index) const;
    int ListCount() const { return static_cast<int>(items_.size()); }
    const QStringList& items() const { return items_; }
    int ListIndex() const { return listIndex_; }
    // Selects an item (its text becomes Text; runs Click); −1 clears the selection.
    void setListIndex(int i);
    int Style() const { return style_; }
    void setStyle(int s);
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t bgr);

    std::function<void()> Change;

    void copyFrom(const Control& other) override;

  private:
    QString text_;
    QStringList items_;
    int listIndex_ = -1;
    int style_ = ComboDropdown;
    uint32_t foreColor_ = 0x00000000;
};

}  // namespace tk
