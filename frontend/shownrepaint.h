#pragma once

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace frontend {

// Qt shows a widget with an update of its own, posted (an UpdateLater event) and delivered
// after the window's expose has painted it: a newly shown window was painted twice, and for
// a skin of tens of thousands of captions the second paint cost a fifth of a second and held
// up the quit. Once a paint since the show has covered all of the widget that can be seen,
// that posted update would only paint again what is there, so it is dropped; the model's
// changes ask for updates of their own.
class ShownRepaint {
  public:
    // Sees each event before the widget does; true: the event is done with.
    bool handles(const QWidget& w, const QEvent& e) {
        switch (e.type()) {
            case QEvent::Show:
                state_ = State::Shown;
                return false;
            case QEvent::Paint:
                if (state_ == State::Shown &&
                    (w.visibleRegion() - static_cast<const QPaintEvent&>(e).region()).isEmpty())
                    state_ = State::PaintedWhole;
                return false;
            case QEvent::UpdateLater: {
                // Only the first one after a show can be the show's own.
                const bool redundant = state_ == State::PaintedWhole;
                state_ = State::Idle;
                return redundant;
            }
            default:
                return false;
        }
    }

  private:
    enum class State { Idle, Shown, PaintedWhole };
    State state_ = State::Idle;
};

}  // namespace frontend
