#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>

// What the idle timer reads and acts on.
class IdleTarget {
  public:
    virtual ~IdleTarget() = default;
    virtual void TxtFunktion() = 0;  // the skin's clock fields
    // Reads the pointer (screen pixels) into the controller window's curpos.
    virtual QPoint cursorPos() = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void setSmlVisible(bool v) = 0;
    virtual bool fullScreen() const = 0;          // the skin window is maximised
    virtual QString cursorDelayText() const = 0;  // Text14 of the options dialog
    virtual QString panelDelayText() const = 0;   // Combo1
    virtual bool panelShown() const = 0;          // the video pane is not as high as the window
    virtual void vispan() = 0;
    // Counts the on-screen message's ticks and takes it down after the third.
    virtual void messageTick() = 0;
};

// The idle timer of the controller window, one tick a second: clock fields, seconds without
// pointer movement, the cursor and the control panel hidden in full screen after their
// delays, the cursor shown again on the first movement in any state, the message countdown.
//
// A delay that is not a whole number (settings/keycode.h) never fires; "Никогда" is one.
// The cursor is shown again only after a hide of this timer, so the show counter of the
// cursor service stays at 0 or below and the cursor hides in every idle period.
class IdleTick {
  public:
    static constexpr int32_t kMaxIdle = 1000;

    explicit IdleTick(IdleTarget& target) : target_(target) {}

    void Timer2_Timer();

    int32_t t = 0;              // seconds without pointer movement, 0..1000
    int32_t px = 0, py = 0;     // pointer at the previous tick, screen pixels
    bool idlehid = false;       // this timer has hidden the cursor or the panel
    bool cursorHidden = false;  // this timer has taken the cursor off the screen

  private:
    IdleTarget& target_;
};
