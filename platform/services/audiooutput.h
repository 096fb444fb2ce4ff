#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// The player's own output level, left and right, 0..0xFFFF each; the engine's sound plays at
// that level, which the volume sliders show and option.ini keeps.
struct AudioLevel {
    uint16_t left = 0xFFFF;
    uint16_t right = 0xFFFF;
    bool operator==(const AudioLevel&) const = default;
};

// What an output plays: 44.1 kHz 16-bit stereo, pulled on the output's own thread.
class SoundSource {
  public:
    virtual ~SoundSource() = default;
    // Fills `frames` stereo frames (silence where nothing plays); must not block.
    virtual void pull(int16_t* stereo, int frames) = 0;
    // Frames pulled but not heard yet (the output's buffer).
    virtual void setDelay(int frames) = 0;
    // True while a device really takes the sound; false: nobody hears it.
    virtual void setAttached(bool on) = 0;
    // Whether anything is to be heard now; an output may rest (pull nothing) while not.
    virtual bool sounding() const { return true; }
    // `wake` is to be called, on any thread, whenever sound may begin; empty: no one listens.
    // Taken by value: the sources that listen keep it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void setWake(std::function<void()> /*wake*/) {}
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual AudioLevel level() const = 0;
    virtual void setLevel(AudioLevel l) = 0;
    // Plays `source` on the sound device (null: nothing). Without a device (the default, and
    // tests) the source is never pulled and never attached.
    virtual void setSource(const std::shared_ptr<SoundSource>& /*source*/) {}
    // The level as a 0..1 gain for each channel, for the mixer.
    double gainLeft() const { return level().left / 65535.0; }
    double gainRight() const { return level().right / 65535.0; }
};

}  // namespace platform
