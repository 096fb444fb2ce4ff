#include "frontend/outlinecut.h"

#include <QPaintEvent>
#include <QPainter>

namespace frontend {

OutlineCut::OutlineCut(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void OutlineCut::setOutline(const QRegion& outline) {
    outline_ = outline;
    follow();
}

void OutlineCut::follow() {
    QWidget* window = parentWidget();
    const QRect all(QPoint(0, 0), window->size());
    const QRegion outside = outline_.isEmpty() ? QRegion() : QRegion(all) - outline_;
    if (outside.isEmpty()) {
        hide();
        return;
    }
    if (geometry() != all) setGeometry(all);
    if (mask() != outside) setMask(outside);
    raise();
    show();
}

void OutlineCut::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect& r : e->region()) p.fillRect(r, Qt::transparent);
}

}  // namespace frontend
