#pragma once

#include <QString>
#include <functional>

#include "platform/toolkit/control.h"
#include "platform/toolkit/label.h"

namespace tk {

// A single-line text box. Change runs when the text really changes, by code or by typing;
// setting the text it already holds does nothing.
class TextBox : public Control {
  public:
    TextBox(Control* container, QString name, int index = -1);

    const QString& Text() const { return text_; }
    void setText(const QString& t);
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t bgr);
    int BorderStyle() const { return border_; }  // 0 none, 1 fixed single
    void setBorderStyle(int b);
    int Alignment() const { return alignment_; }  // tk::Alignment
    void setAlignment(int a);
    bool Locked() const { return locked_; }  // read-only for the user
    void setLocked(bool v);
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void setMaxLength(int n);

    std::function<void()> Change;

    void copyFrom(const Control& other) override;

  private:
    QString text_;
    uint32_t foreColor_ = 0x00000000;
    int border_ = 1;
    int alignment_ = AlignLeftJustify;
    bool locked_ = false;
    int maxLength_ = 0;
};

}  // namespace tk
