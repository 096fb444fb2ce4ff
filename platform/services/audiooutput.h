#pragma once

#include <cstdint>

namespace platform {

// The player's own output level, left and right, 0..0xFFFF each. The engine plays no sound
// yet: the level is what the volume sliders show and option.ini keeps.
struct AudioLevel {
    uint16_t left = 0xFFFF;
    uint16_t right = 0xFFFF;
    bool operator==(const AudioLevel&) const = default;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual AudioLevel level() const = 0;
    virtual void setLevel(AudioLevel l) = 0;
    // The level as a 0..1 gain for each channel.
    double gainLeft() const { return level().left / 65535.0; }
    double gainRight() const { return level().right / 65535.0; }
};

}  // namespace platform
