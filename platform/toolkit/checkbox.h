#pragma once

#include <QString>

#include "platform/toolkit/control.h"

namespace tk {

// A check box. Value 0 clear, 1 checked, 2 grey. Setting a different Value by code runs
// Click (as the Windows toolkit does); a user's click toggles 0/1 and runs Click once.
class CheckBox : public Control {
  public:
    CheckBox(Control* container, QString name, int index = -1);

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    int Value() const { return value_; }
    void setValue(int v);
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t bgr);

    // The user clicked the box: toggles and runs Click.
    void userToggle();

    void copyFrom(const Control& other) override;

  private:
    QString caption_;
    int value_ = 0;
    uint32_t foreColor_ = 0x00000000;
};

}  // namespace tk
