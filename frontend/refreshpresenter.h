#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <vector>

class QWindow;

namespace frontend {

// Shows new movie frames on the next refresh of the screen their window is on: the window
// is asked for an update (QWindow::requestUpdate), which the platform delivers in step with
// the display where it knows its timing (Wayland frame callbacks, an X11 compositor that
// tells when it drew a frame) and a few milliseconds later where it does not (X11 without
// a compositor). Only then are the panes' changed areas repainted. One per top-level window,
// shared by its panes.
class RefreshPresenter : public QObject {
  public:
    // Repaints `area` of `pane` on its window's next refresh.
    static void present(QWidget* pane, const QRegion& area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit RefreshPresenter(QWindow* window);
    void add(QWidget* pane, const QRegion& area);
    void flush();

    QWindow* window_;
    struct Pending {
        QPointer<QWidget> pane;
        QRegion area;
    };
    std::vector<Pending> pending_;
};

}  // namespace frontend
