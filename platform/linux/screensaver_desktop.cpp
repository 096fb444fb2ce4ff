#include "platform/linux/screensaver_desktop.h"

namespace platform {

void DesktopScreenSaver::inhibit() {
    if (inhibited()) return;
    dbus_.inhibit();
    if (dbus_.inhibited()) return;
    x11_.inhibit();
    if (x11_.inhibited()) return;
    reports_.report(
        QStringLiteral("screen saver"),
        QStringLiteral("not held off: ") + dbus_.failure() + QStringLiteral("; ") + x11_.failure());
}

void DesktopScreenSaver::release() {
    dbus_.release();
    x11_.release();
}

}  // namespace platform
