#pragma once

#include <QWidget>

#include "frontend/mirror.h"

namespace frontend {

// The widget of the controls that draw themselves from the model: picture boxes, images,
// captions and the Flash player control.
class PaintedControl : public Mirror<QWidget> {
  public:
    explicit PaintedControl(tk::Control* c);
    void sync(unsigned props) override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void paintPictureBox(QPainter& p);
    void paintImage(QPainter& p);
    void paintLabel(QPainter& p);
    void paintFlash(QPainter& p, const QRegion& area);
};

}  // namespace frontend
