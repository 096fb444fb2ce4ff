#pragma once

#include <QWidget>

#include "frontend/mirror.h"

namespace frontend {

// The widget of the controls that draw themselves from the model: picture boxes, images and
// the Flash player control (captions are painted by their runs: CaptionRun).
class PaintedControl : public Mirror<QWidget> {
  public:
    explicit PaintedControl(tk::Control* c);
    void sync(unsigned props) override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void paintPictureBox(QPainter& p);
    void paintImage(QPainter& p);
    void paintFlash(QPainter& p, const QRegion& area);
};

}  // namespace frontend
