#include "platform/linux/qtcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

QtCursor::~QtCursor() {
    if (blank_) QGuiApplication::restoreOverrideCursor();
}

QPoint QtCursor::pos() const {
    return QCursor::pos();
}

int QtCursor::ShowCursor(bool show) {
    counter_ += show ? 1 : -1;
    const bool hide = counter_ < 0;
    if (hide && !blank_) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        blank_ = true;
    } else if (!hide && blank_) {
        QGuiApplication::restoreOverrideCursor();
        blank_ = false;
    }
    return counter_;
}

}  // namespace platform
