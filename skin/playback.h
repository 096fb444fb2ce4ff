#pragma once

#include <memory>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/flashcontrol.h"
#include "platform/toolkit/listbox.h"

namespace platform {
class Controller;
}

// Playback control of the skin window: the movie control of the video pane and the playlist
// selection; a new entry is played by the controller window.
class PlaybackControl {
  public:
    // `flash` is the pane's movie control (remade at every skin load, null before the first);
    // `controller` the controller window while it exists.
    PlaybackControl(std::unique_ptr<platform::FlashControl>& flash,
                    tk::ControlArray<tk::ListBox>& list, platform::Controller*& controller);

    void Pause();  // pause or resume
    void Stopp();  // stop and unload the movie
    void nextt();  // select and play the next entry
    void prevv();  // select and play the previous entry

    bool payzed = false;  // the user has paused the movie

  private:
    std::unique_ptr<platform::FlashControl>& flash_;
    tk::ControlArray<tk::ListBox>& List;
    platform::Controller*& controller_;
};
