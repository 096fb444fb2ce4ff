#pragma once

#include <QImage>

#include "platform/toolkit/control.h"

namespace tk {

// A lightweight picture: shows its picture at its natural size, or scaled to the control
// when Stretch is on. Without Stretch the control takes the picture's size.
class Image : public Control {
  public:
    Image(Control* container, QString name, int index = -1);

    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& p);
    bool Stretch() const { return stretch_; }
    void setStretch(bool v);

    void copyFrom(const Control& other) override;

  private:
    QImage picture_;
    bool stretch_ = false;
};

}  // namespace tk
