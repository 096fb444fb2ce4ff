#include "platform/linux/screensaver_x11.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_connection_t* conn(void* c) {
    return static_cast<xcb_connection_t*>(c);
}

// Qt's own connection to the X server when it runs on one (not under Wayland, not in a
// program without a display).
void* qtConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Why `c` cannot suspend the saver; empty when it can. Suspend came with version 1.1 of the
// extension.
QString suspendMissing(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (ext && ext->present) {
        const std::unique_ptr<xcb_screensaver_query_version_reply_t, decltype(&std::free)> v(
            xcb_screensaver_query_version_reply(c, xcb_screensaver_query_version(c, 1, 1), nullptr),
            &std::free);
        if (v && (v->server_major_version > 1 ||
                  (v->server_major_version == 1 && v->server_minor_version >= 1)))
            return {};
    }
    return QStringLiteral("the X11 display has no screen-saver suspend");
}

// Sends the suspension (or its end) and waits until the server has taken it.
void suspend(xcb_connection_t* c, bool on) {
    xcb_screensaver_suspend(c, on ? 1 : 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace

X11ScreenSaver::X11ScreenSaver() : shared_(qtConnection()) {}

X11ScreenSaver::~X11ScreenSaver() {
    release();
}

void X11ScreenSaver::inhibit() {
    if (held_) return;
    void* c = shared_;
    if (!c) {
        xcb_connection_t* opened = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(opened)) {
            xcb_disconnect(opened);
            failure_ = QStringLiteral("no X11 display");
            return;
        }
        c = opened;
    }
    failure_ = suspendMissing(conn(c));
    if (!failure_.isEmpty()) {
        if (c != shared_) xcb_disconnect(conn(c));
        return;
    }
    suspend(conn(c), true);
    held_ = c;
    own_ = c == shared_ ? nullptr : c;
}

void X11ScreenSaver::release() {
    if (!held_) return;
    suspend(conn(held_), false);
    if (own_) xcb_disconnect(conn(own_));
    held_ = own_ = nullptr;
}

}  // namespace platform
