#include "platform/linux/screensaver_x11.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform {

namespace {

Display* dpy(void* d) {
    return static_cast<Display*>(d);
}

}  // namespace

X11ScreenSaver::~X11ScreenSaver() {
    release();
}

void X11ScreenSaver::inhibit() {
    if (display_) return;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        failure_ = QStringLiteral("no X11 display");
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    // Suspend came with version 1.1 of the extension.
    if (!XScreenSaverQueryExtension(d, &event, &error) ||
        !XScreenSaverQueryVersion(d, &major, &minor) || major < 1 || (major == 1 && minor < 1)) {
        XCloseDisplay(d);
        failure_ = QStringLiteral("the X11 display has no screen-saver suspend");
        return;
    }
    XScreenSaverSuspend(d, True);
    XSync(d, False);
    display_ = d;
    failure_.clear();
}

void X11ScreenSaver::release() {
    if (!display_) return;
    XScreenSaverSuspend(dpy(display_), False);
    XCloseDisplay(dpy(display_));
    display_ = nullptr;
}

}  // namespace platform
