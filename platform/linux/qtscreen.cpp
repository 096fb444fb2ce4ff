#include "platform/linux/qtscreen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace platform {

QSize QtScreen::size() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

QImage QtScreen::grab(const QRect& r) const {
    QImage out(r.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    out.fill(Qt::black);
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    const QRect part = r.intersected(s->geometry());
    if (part.isEmpty()) return out;
    // Wayland gives no picture of the screen.
    const QPixmap shot = s->grabWindow(0, part.x(), part.y(), part.width(), part.height());
    if (shot.isNull()) return {};
    QPainter(&out).drawPixmap(part.topLeft() - r.topLeft(), shot);
    return out;
}

}  // namespace platform
