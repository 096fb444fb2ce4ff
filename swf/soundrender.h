#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "swf/clock.h"
#include "swf/player.h"

namespace swf {

// Plays a loaded movie from frame 0 for `seconds` on `clock` (the player's own, stepped by
// hand) and returns its mixed sound as 44.1 kHz 16-bit stereo at full level, exactly as an
// output would take it: the clock moves on by 10 ms, the player ticks, the next 10 ms of
// sound is mixed. The mixer counts as attached meanwhile, so streams pace the movie as
// they do when heard.
std::vector<int16_t> renderSound(Player& player, ManualClock& clock, double seconds);
// The same, handing the sound on in pieces of at most 10 ms as it is mixed.
using SoundSink = std::function<void(const int16_t* stereo, int frames)>;
void renderSound(Player& player, ManualClock& clock, double seconds, const SoundSink& sink);

}  // namespace swf
