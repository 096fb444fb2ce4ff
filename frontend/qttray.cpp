#include "frontend/qttray.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>

namespace frontend {

QtTray::QtTray() : icon_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason r) {
                         if (!activated) return;
                         switch (r) {
                             case QSystemTrayIcon::Trigger:
                                 activated(LeftPress);
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 activated(LeftDoubleClick);
                                 break;
                             case QSystemTrayIcon::Context:
                                 activated(RightPress);
                                 break;
                             default:
                                 break;
                         }
                     });
}

QtTray::~QtTray() {
    if (icon_) icon_->hide();
}

bool QtTray::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTray::show(const QImage& icon, const QString& tip) {
    if (!available()) return false;
    // A tray icon must have a picture: the program's own when the window has none.
    icon_->setIcon(icon.isNull() ? QGuiApplication::windowIcon() : QIcon(QPixmap::fromImage(icon)));
    icon_->setToolTip(tip);
    icon_->show();
    return icon_->isVisible();
}

void QtTray::hide() {
    icon_->hide();
}

bool QtTray::shown() const {
    return icon_->isVisible();
}

}  // namespace frontend
