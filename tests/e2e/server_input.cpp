#include "server_input.h"

#include <xcb/xtest.h>

#include <QThread>
#include <cstdlib>

ServerInput::ServerInput(const QString& display) {
    c_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    clock_ = xcb_generate_id(c_);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, 0, clock_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    static const char kName[] = "KVADRIK_E2E_TICK";
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof kName - 1, kName), nullptr);
    if (a) tick_ = a->atom;
    std::free(a);
}

ServerInput::~ServerInput() {
    if (c_) xcb_disconnect(c_);
}

bool ServerInput::connected() const {
    return c_ && !xcb_connection_has_error(c_) && tick_ != XCB_NONE;
}

void ServerInput::fake(uint8_t type, uint8_t detail, int16_t x, int16_t y) {
    xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME, root_, x, y, 0);
}

void ServerInput::roundTrip() {
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

uint32_t ServerInput::serverTime() {
    if (!connected()) return 0;
    // A zero-length append changes nothing but still reports the change, with its time.
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, clock_, tick_, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c_);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
        const bool notify = (e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        const uint32_t t = notify ? reinterpret_cast<xcb_property_notify_event_t*>(e)->time : 0;
        std::free(e);
        if (notify) return t;
    }
    return 0;
}

std::optional<uint32_t>* ServerInput::lastPress(int button) {
    // Wheel notches (buttons 4 to 7) never make double clicks.
    return button >= 1 && button <= 3 ? &lastPress_[static_cast<size_t>(button)] : nullptr;
}

void ServerInput::awaitSingle(int button) {
    const std::optional<uint32_t>* last = lastPress(button);
    if (!last || !*last) return;
    // Unsigned differences stay right across the clock's wrap.
    for (uint32_t gone = serverTime() - **last; connected() && gone < kDoubleClickMs;
         gone = serverTime() - **last)
        QThread::msleep(kDoubleClickMs - gone);
}

// The server handles requests in order: its clock read after the press is no earlier than
// the press's own time.
void ServerInput::pressed(int button) {
    if (std::optional<uint32_t>* last = lastPress(button))
        *last = serverTime();
    else
        roundTrip();
}

void ServerInput::moveTo(int x, int y) {
    if (!connected()) return;
    fake(XCB_MOTION_NOTIFY, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    roundTrip();
}

void ServerInput::press(int button) {
    if (!connected()) return;
    awaitSingle(button);
    fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button));
    pressed(button);
}

void ServerInput::release(int button) {
    if (!connected()) return;
    fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button));
    roundTrip();
}

void ServerInput::click(int button) {
    if (!connected()) return;
    awaitSingle(button);
    fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button));
    fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button));
    pressed(button);
}

void ServerInput::doubleClick(int button) {
    if (!connected()) return;
    awaitSingle(button);
    for (int k = 0; k < 2; ++k) {
        fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button));
        fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button));
    }
    pressed(button);
}
