#include "server_input.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon.h>

#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = a ? a->atom : XCB_NONE;
    std::free(a);
    return atom;
}

// xdotool's names of the modifiers, as the keys that make them.
uint32_t keysymOf(const QString& name) {
    const QString n = name.toLower();
    const char* sym = n == QLatin1String("alt")                                     ? "Alt_L"
                      : n == QLatin1String("ctrl") || n == QLatin1String("control") ? "Control_L"
                      : n == QLatin1String("shift")                                 ? "Shift_L"
                      : n == QLatin1String("super")                                 ? "Super_L"
                                                                                    : nullptr;
    return sym ? xkb_keysym_from_name(sym, XKB_KEYSYM_NO_FLAGS)
               : xkb_keysym_from_name(name.toLatin1().constData(), XKB_KEYSYM_NO_FLAGS);
}

}  // namespace

ServerInput::ServerInput(const QString& display) {
    c_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    clock_ = xcb_generate_id(c_);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, 0, clock_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    tick_ = intern(c_, "KVADRIK_E2E_TICK");
    pid_ = intern(c_, "_NET_WM_PID");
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

uint8_t ServerInput::keycodeOf(uint32_t keysym, bool* shift) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int per = map->keysyms_per_keycode;
    uint8_t found = 0;
    for (int column = 0; column < std::min(per, 2) && !found; ++column)
        for (int k = 0; k < count && !found; ++k)
            if (syms[k * per + column] == keysym) {
                found = static_cast<uint8_t>(setup->min_keycode + k);
                *shift = column == 1;
            }
    std::free(map);
    return found;
}

bool ServerInput::key(const QString& combo) {
    if (!connected()) return false;
    std::vector<uint8_t> down;  // in the order they go down
    bool shifted = false;
    for (const QString& name : combo.split(QLatin1Char('+'))) {
        bool shift = false;
        const uint8_t code = keycodeOf(keysymOf(name), &shift);
        if (!code) return false;
        shifted = shifted || shift;
        down.push_back(code);
    }
    if (shifted) {
        bool unused = false;
        down.insert(down.begin(), keycodeOf(keysymOf(QStringLiteral("shift")), &unused));
    }
    for (uint8_t code : down) fake(XCB_KEY_PRESS, code);
    for (auto it = down.rbegin(); it != down.rend(); ++it) fake(XCB_KEY_RELEASE, *it);
    roundTrip();
    return true;
}

uint32_t ServerInput::pidAbove(xcb_window_t w) {
    while (w != XCB_NONE) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, pid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        uint32_t pid = 0;
        if (p && p->format == 32 && xcb_get_property_value_length(p) == 4)
            std::memcpy(&pid, xcb_get_property_value(p), 4);
        std::free(p);
        if (pid) return pid;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
        w = t && w != root_ ? t->parent : XCB_NONE;
        std::free(t);
    }
    return 0;
}

uint32_t ServerInput::keyboardOwner(uint32_t* window) {
    if (!connected() || pid_ == XCB_NONE) return 0;
    xcb_get_input_focus_reply_t* f =
        xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    xcb_window_t focus = f ? f->focus : XCB_NONE;
    std::free(f);
    if (focus == XCB_INPUT_FOCUS_POINTER_ROOT) focus = root_;
    // A key goes to the deepest window under the pointer when that lies in the focus window,
    // and to the focus window otherwise.
    xcb_window_t w = focus;
    std::vector<xcb_window_t> path;
    for (xcb_window_t at = root_; at != XCB_NONE && focus != XCB_NONE;) {
        path.push_back(at);
        xcb_query_pointer_reply_t* q =
            xcb_query_pointer_reply(c_, xcb_query_pointer(c_, at), nullptr);
        at = q ? q->child : XCB_NONE;
        std::free(q);
    }
    if (std::find(path.begin(), path.end(), focus) != path.end()) w = path.back();
    if (window) *window = w;
    return w == XCB_NONE ? 0 : pidAbove(w);
}
