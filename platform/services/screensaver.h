#pragma once

namespace platform {

// Keeps the desktop's screen saver from starting while the player runs: inhibit() at
// start-up, release() at shutdown. The user's own screen-saver setting is never changed.
class ScreenSaver {
  public:
    virtual ~ScreenSaver() = default;
    virtual void inhibit() = 0;
    virtual void release() = 0;
    virtual bool inhibited() const = 0;
};

}  // namespace platform
