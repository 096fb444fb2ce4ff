#pragma once

#include <QRegion>
#include <QWidget>
#include <optional>

#include "frontend/mirror.h"

namespace tk {
class Form;
}

namespace frontend {

class OutlineCut;

// The top-level window of a form. Model → window: geometry (the client area is the form's
// ScaleWidth × ScaleHeight at its Left/Top), caption, visibility, window state, frame and
// taskbar flags, stays-on-top, opacity, mask. Window → model: moves and resizes by the
// window manager, state changes, close requests (the form's Unload decides). A form placed
// wholly off the screen stays there in the model whatever the window manager does.
class FormWindow : public Mirror<QWidget> {
  public:
    explicit FormWindow(tk::Form* f);
    void sync(unsigned props) override;

    tk::Form* form() const;
    // The window's shape (the form's region, pixels; none: the whole rectangle).
    void applyShape(const std::optional<QRegion>& region);
    // Called after the children were restacked: the shape's cut stays over them.
    void keepShapeOnTop();

  protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Files dragged from other programs go to the form's OLEDragOver and OLEDragDrop.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void applyFlags();
    void applyGeometry();
    void applyState();
    void applyOpacity();
    void setShapedBackground(Qt::WindowFlags want);
    Qt::WindowFlags wantedFlags() const;
    // The form lies wholly off the screen (the controller window): window managers keep
    // windows on the screen, so it is shown as one transparent, frameless pixel that still
    // carries the taskbar entry, and the manager's placement of it is not taken back.
    bool parked() const;

    int syncing_ = 0;            // > 0 while the model's state is being applied
    bool dropTaken_ = false;     // the form takes the files being dragged over it
    bool painted_ = false;       // painted since it was last shown
    OutlineCut* cut_ = nullptr;  // where the window system does not cut to the mask
};

}  // namespace frontend
