#pragma once

#include <QWidget>

#include "frontend/mirror.h"

class QScrollBar;

namespace frontend {

// A list box drawn from the model: rows from TopIndex down, the selected row in the
// selection colours, the last row cut where the box ends. A bordered list that holds more
// rows than it shows gets a scroll bar for TopIndex, unless it has none of its own.
class ListBoxWidget : public Mirror<QWidget> {
  public:
    explicit ListBoxWidget(tk::Control* c);
    void sync(unsigned props) override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    void placeScrollBar();

    QScrollBar* bar_;
};

}  // namespace frontend
