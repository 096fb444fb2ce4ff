#include "platform/linux/screensaver_dbus.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <cstdio>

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
        std::fprintf(stderr, "kvadrik: no session bus; the screen saver is not held off\n");
        return;
    }
    QDBusInterface ss(kService, kPath, kService, bus);
    if (!ss.isValid()) {
        std::fprintf(stderr, "kvadrik: no screen saver service; it is not held off\n");
        return;
    }
    const QDBusReply<uint> r = ss.call(QStringLiteral("Inhibit"), QStringLiteral("kvadrik"),
                                       QStringLiteral("playing movies"));
    if (r.isValid()) {
        cookie_ = r.value();
        held_ = true;
    } else
        std::fprintf(stderr, "kvadrik: the screen saver refused the inhibit: %s\n",
                     qPrintable(r.error().message()));
}

void DBusScreenSaver::release() {
    if (!held_) return;
    QDBusInterface ss(kService, kPath, kService, QDBusConnection::sessionBus());
    if (ss.isValid()) ss.call(QStringLiteral("UnInhibit"), cookie_);
    cookie_ = 0;
    held_ = false;
}

}  // namespace platform
