#pragma once

#include <memory>

#include "platform/toolkit/flashcontrol.h"

namespace platform {

class Clock;
class AudioOutput;

// The program's Flash player control: the movie engine (swf::Player) behind the control's
// operations. Frames are due at the movie's rate on `clock`, each on a timer armed for it,
// and no timer runs while nothing plays or loads. A frame that changed is taken as a
// snapshot on the UI thread and painted on a render thread (in tiles, only where it
// changed), so a heavy frame never holds up the UI's timers; once painted, the UI thread is
// woken through its event loop to report the picture change and the area it covers. While
// the control is not on screen nothing is painted.
// `clock` and `audio` must outlive the control.
std::unique_ptr<FlashControl> makeFlashEngine(Clock& clock, AudioOutput& audio,
                                              tk::Control* container = nullptr);

}  // namespace platform
