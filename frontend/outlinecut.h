#pragma once

#include <QRegion>
#include <QWidget>

namespace frontend {

// The outline of a shaped window where the window system does not cut windows to their
// masks (a Wayland compositor takes a mask only as the input region): a child of the
// translucent window, stacked over every other child, that clears the pixels outside the
// outline after the children have painted them. It takes no input.
class OutlineCut : public QWidget {
  public:
    explicit OutlineCut(QWidget* window);
    // The window's outline in its pixels; an empty region: no outline (nothing is cut).
    void setOutline(const QRegion& outline);
    // Follows the window's size and goes back over the children the program restacked.
    void follow();

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QRegion outline_;
};

}  // namespace frontend
