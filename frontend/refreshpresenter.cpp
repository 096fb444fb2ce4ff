#include "frontend/refreshpresenter.h"

#include <QEvent>
#include <QWindow>
#include <algorithm>

namespace frontend {

RefreshPresenter::RefreshPresenter(QWindow* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

void RefreshPresenter::present(QWidget* pane, const QRegion& area) {
    QWindow* window = pane->window()->windowHandle();
    if (!window || !window->isExposed()) {
        pane->update(area);
        return;
    }
    auto* presenter = window->findChild<RefreshPresenter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!presenter) presenter = new RefreshPresenter(window);
    presenter->add(pane, area);
}

void RefreshPresenter::add(QWidget* pane, const QRegion& area) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [pane](const Pending& p) { return p.pane == pane; });
    if (it == pending_.end())
        pending_.push_back({pane, area});
    else
        it->area |= area;
    // Requests made before the window's update is delivered come as one.
    window_->requestUpdate();
}

void RefreshPresenter::flush() {
    std::vector<Pending> due;
    due.swap(pending_);
    for (Pending& p : due)
        if (p.pane) p.pane->update(p.area);
}

bool RefreshPresenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
        case QEvent::UpdateRequest:
            if (pending_.empty()) return false;
            flush();
            // The window's own handling of it repaints the whole window, where the frames
            // changed only the areas just marked. Widgets that draw through textures ask
            // for it themselves; the player has none.
            return true;
        case QEvent::Expose:
        case QEvent::Hide:
            // An exposed window is repainted where needed anyway; a hidden one gets no
            // refreshes, so nothing may wait for one.
            flush();
            return false;
        default:
            return false;
    }
}

}  // namespace frontend
