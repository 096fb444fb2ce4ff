#include "frontend/windowsystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/services/reports.h"
#include "platform/toolkit/form.h"

namespace frontend {

WindowSystem::WindowSystem(platform::Reports* reports, bool placesWindows)
    : reports_(reports), places_(placesWindows) {}

bool WindowSystem::platformPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowSystem::stayOnTopAsked() {
    if (places_ || toldOnTop_ || !reports_) return;
    toldOnTop_ = true;
    reports_->report(QStringLiteral("stays on top"),
                     QStringLiteral("the compositor keeps no window above the others; the "
                                    "player is stacked like any other window"));
}

bool WindowSystem::startDrag(QWidget& w, int edges) const {
    QWindow* window = w.window()->windowHandle();
    if (places_ || !window) return false;
    if (edges == 0) return window->startSystemMove();
    Qt::Edges e;
    if (edges & tk::EdgeLeft) e |= Qt::LeftEdge;
    if (edges & tk::EdgeTop) e |= Qt::TopEdge;
    if (edges & tk::EdgeRight) e |= Qt::RightEdge;
    if (edges & tk::EdgeBottom) e |= Qt::BottomEdge;
    return window->startSystemResize(e);
}

}  // namespace frontend
