#include "frontend/qttray.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>

namespace frontend {

QtTray::QtTray() = default;

// Made when first shown: a tray icon asks the desktop's tray over D-Bus as it is made, which
// would hold up the start of every run for a tray that most runs never use.
QSystemTrayIcon& QtTray::trayIcon() {
    if (icon_) return *icon_;
    icon_ = std::make_unique<QSystemTrayIcon>();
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
    return *icon_;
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
    QSystemTrayIcon& i = trayIcon();
    i.setIcon(icon.isNull() ? QGuiApplication::windowIcon() : QIcon(QPixmap::fromImage(icon)));
    i.setToolTip(tip);
    i.show();
    return i.isVisible();
}

void QtTray::hide() {
    if (icon_) icon_->hide();
}

bool QtTray::shown() const {
    return icon_ && icon_->isVisible();
}

}  // namespace frontend
