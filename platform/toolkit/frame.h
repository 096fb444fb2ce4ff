#pragma once

#include <QString>

#include "platform/toolkit/control.h"

namespace tk {

// A group frame with a caption; a container of other controls.
class Frame : public Control {
  public:
    Frame(Control* container, QString name, int index = -1);

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t bgr);
    int BorderStyle() const { return border_; }  // 0 none, 1 fixed single
    void setBorderStyle(int b);

    void copyFrom(const Control& other) override;

  private:
    QString caption_;
    uint32_t foreColor_ = 0x00000000;
    int border_ = 1;
};

}  // namespace tk
