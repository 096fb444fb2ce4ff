#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/toolkit/decimal.h"

// What the thirteen hotkey rows and the seek step act on. The controller window provides it
// (core/hotkeytarget.cpp); tests give their own.
class HotkeyTarget {
  public:
    virtual ~HotkeyTarget() = default;
    // The text of row n's key code box (n = 1..13), read at every key.
    virtual QString keyCodeText(int n) const = 0;

    virtual void closePlayer() = 0;    // row 1: the orderly shutdown
    virtual void full() = 0;           // row 2
    virtual void Pause() = 0;          // row 8
    virtual void toggleOptions() = 0;  // row 9: show or hide the options dialog, nothing else
    virtual void scrshot() = 0;        // row 12
    virtual void vispan() = 0;         // row 13

    virtual Decimal proz() const = 0;    // played fraction of the last monitor tick
    virtual Decimal volume() const = 0;  // the skin window's volume
    virtual void vol(Decimal v) = 0;
    // timp, " - ", timt of the last monitor tick.
    virtual QString timeMessage() const = 0;
    virtual void showMessage(const QString& text) = 0;  // sets the text of Txt

    // The movie control; a failed call gives nothing (or false).
    virtual std::optional<int32_t> PercentLoaded() = 0;
    virtual std::optional<int32_t> TotalFrames() = 0;
    virtual void GotoFrame(int32_t frame) = 0;
    virtual void Play() = 0;
    // The user has paused the movie (the skin window's payzed): a seek keeps it paused.
    virtual bool paused() const = 0;
};

// The keyboard actions of the controller window. Rows are matched in order 1..13 against
// their key code texts converted to 16-bit integers; the first match runs and ends the
// search. Shift, Ctrl and Alt are not looked at, and every repeated key-down of a held key
// runs its row again. A code text that is not a whole number never matches.
class Hotkeys {
  public:
    static constexpr int kRows = 13;

    explicit Hotkeys(HotkeyTarget& target) : target_(target) {}

    // The row a key code selects (1..13), 0 when none.
    int rowFor(int keyCode) const;
    // The controller window's key-down: runs the row of keyCode, if any.
    void KeyDown(int keyCode);
    // Seeks to played fraction pr: nothing while less than 2 % of the movie is loaded;
    // otherwise frame pr × TotalFrames (halves to even, passed on even outside the movie),
    // play, and the time message of the last monitor tick. A control whose loaded share or
    // length cannot be read is left alone.
    void setpoz(Decimal pr);

  private:
    void run(int row);

    HotkeyTarget& target_;
};
