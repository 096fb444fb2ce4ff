#pragma once

#include <memory>

#include "platform/toolkit/flashcontrol.h"

namespace platform {

class Clock;
class AudioOutput;

// The program's Flash player control: the movie engine (swf::Player) behind the control's
// operations. Frames advance on `clock` (a 10 ms tick); each new frame is taken as a
// snapshot on the UI thread and painted on a render thread, so a heavy frame never holds
// up the UI's timers; the control shows the latest painted frame at its own size and
// reports it as a picture change. While the control is not on screen nothing is painted.
// `clock` and `audio` must outlive the control.
std::unique_ptr<FlashControl> makeFlashEngine(Clock& clock, AudioOutput& audio,
                                              tk::Control* container = nullptr);

}  // namespace platform
