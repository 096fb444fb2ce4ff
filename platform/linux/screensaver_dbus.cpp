#include "platform/linux/screensaver_dbus.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace platform {

namespace {

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";

}  // namespace

DBusScreenSaver::~DBusScreenSaver() {
    release();
}

void DBusScreenSaver::inhibit() {
    if (held_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        failure_ = QStringLiteral("no session bus");
        return;
    }
    QDBusInterface ss(kService, kPath, kService, bus);
    if (!ss.isValid()) {
        failure_ = QStringLiteral("no screen saver service on the session bus");
        return;
    }
    const QDBusReply<uint> r = ss.call(QStringLiteral("Inhibit"), QStringLiteral("kvadrik"),
                                       QStringLiteral("playing movies"));
    if (r.isValid()) {
        cookie_ = r.value();
        held_ = true;
        failure_.clear();
    } else {
        failure_ = QStringLiteral("the screen saver service refused the inhibit: ") +
                   r.error().message().simplified();
    }
}

void DBusScreenSaver::release() {
    if (!held_) return;
    QDBusInterface ss(kService, kPath, kService, QDBusConnection::sessionBus());
    if (ss.isValid()) ss.call(QStringLiteral("UnInhibit"), cookie_);
    cookie_ = 0;
    held_ = false;
}

}  // namespace platform
