#pragma once

#include <QString>

namespace tk {
class Form;
}

namespace platform {

// What the skin window and its parts ask of the controller window, which owns the taskbar
// entry, the keyboard focus and playback start.
class Controller {
  public:
    virtual tk::Form& window() = 0;  // focus, visibility, window state, unload
    virtual void play_swf(const QString& path) = 0;
    virtual void add() = 0;                 // a movie chosen in the open dialog joins the playlist
    virtual QString timesText() const = 0;  // "<elapsed> - <total>"

  protected:
    ~Controller() = default;
};

}  // namespace platform
