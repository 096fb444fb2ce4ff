#pragma once

#include <xcb/xcb.h>

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// Pointer and key input made inside the test's X server (XTest) on a connection of the test's
// own, timed by the server's clock. The program tells a click from a double click by the times
// the server gives its events, not by the pace of the test: a single click here always
// comes a double-click interval of server time after the last press of its button, and a
// double click goes to the server as one write, so that a loaded machine can neither join
// two clicks nor split one double click. A key's press and release go to the server as one
// write too, so that the server's auto-repeat never sees the key held, however late the test
// runs. Every call returns once the server has handled what it sent.
class ServerInput {
  public:
    // Qt's double-click interval where no desktop settings say otherwise (the test's own
    // server has none).
    static constexpr uint32_t kDoubleClickMs = 400;

    explicit ServerInput(const QString& display);
    ~ServerInput();
    ServerInput(const ServerInput&) = delete;
    ServerInput& operator=(const ServerInput&) = delete;

    // False once the server is gone (or could not be reached); every call is then a no-op.
    bool connected() const;

    void moveTo(int x, int y);
    // A press that cannot pair with the last press of the button into a double click.
    void press(int button);
    void release(int button);
    void click(int button);
    void doubleClick(int button);
    // A key with its modifiers, named as xdotool names them ("s", "space", "Escape",
    // "alt+F4"): the modifiers go down, the key goes down and up, the modifiers go up. False
    // (and nothing sent) for a name the keyboard map has no key for.
    bool key(const QString& combo);
    // The process (_NET_WM_PID) of the top-level window that a key would reach now (in
    // *window, when given): the focus window or, under a focus that follows the pointer or
    // holds a window the pointer is in, the window under the pointer; 0 when keys would
    // reach no client's window.
    uint32_t keyboardOwner(uint32_t* window = nullptr);
    // The server's clock now, in milliseconds (it wraps after 49 days).
    uint32_t serverTime();

  private:
    void fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0);
    // Waits until the server has handled every request sent so far.
    void roundTrip();
    void awaitSingle(int button);
    void pressed(int button);
    std::optional<uint32_t>* lastPress(int button);
    // The key that types `keysym` unshifted (or shifted, then *shift is set); 0 without one.
    uint8_t keycodeOf(uint32_t keysym, bool* shift);
    // The _NET_WM_PID of `w` or of the nearest window above it that has one; 0 without.
    uint32_t pidAbove(xcb_window_t w);

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t clock_ = XCB_NONE;  // an unmapped window whose property changes tell the time
    xcb_atom_t tick_ = XCB_NONE;
    xcb_atom_t pid_ = XCB_NONE;
    std::array<std::optional<uint32_t>, 4> lastPress_{};  // buttons 1 to 3
};
