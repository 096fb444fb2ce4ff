#pragma once

#include <QString>

#include "platform/toolkit/control.h"

namespace tk {

// A push button. Click runs after a press and release inside it, or on Space/Enter while it
// holds the focus (the front end reports that as a click).
class CommandButton : public Control {
  public:
    CommandButton(Control* container, QString name, int index = -1);

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool Default() const { return default_; }  // Enter on the form clicks it
    void setDefault(bool v) { default_ = v; }
    bool Cancel() const { return cancel_; }  // Escape on the form clicks it
    void setCancel(bool v) { cancel_ = v; }

    void copyFrom(const Control& other) override;

  private:
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
};

}  // namespace tk
