#pragma once

#include <QString>

#include "platform/toolkit/control.h"

namespace tk {

// An option button. The option buttons of one container form a group: setting one true
// clears the others. Setting Value true (by code or by the user) runs Click when it was
// false.
class OptionButton : public Control {
  public:
    OptionButton(Control* container, QString name, int index = -1);

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool Value() const { return value_; }
    void setValue(bool v);
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t bgr);
    // 0 a round option button, 1 drawn as a toggle button (pressed while selected).
    int Style() const { return style_; }
    void setStyle(int s);

    void copyFrom(const Control& other) override;

  private:
    QString caption_;
    bool value_ = false;
    uint32_t foreColor_ = 0x00000000;
    int style_ = 0;
};

}  // namespace tk
