#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "swf/sound.h"
#include "swf/soundtransform.h"
#include "swf/streamsound.h"

namespace swf {

// Mixes every playing sound of a movie into 44.1 kHz 16-bit stereo. The player starts and
// stops voices on the UI thread; the audio output (or the offline renderer) pulls mixed
// samples with mix() on its own thread. Every call is short and locked, so neither side
// waits long on the other.
class Mixer {
  public:
    static constexpr int kRate = Pcm::kRate;
    static constexpr size_t kMaxVoices = 64;  // more at once: the oldest event sound gives way

    // An event sound with its SOUNDINFO, through `gain` into the speakers. Returns the
    // voice's handle (> 0), or 0 when nothing was started (no samples, nothing between its
    // in and out points).
    int startEvent(uint16_t soundId, std::shared_ptr<const Pcm> pcm, const SoundInfo& info,
                   const Gain& gain = {});
    // A timeline's stream from 44.1 kHz frame `from` of its track on.
    int startStream(std::shared_ptr<const StreamSound> stream, int64_t from, const Gain& gain = {});
    void setGain(int handle, const Gain& gain);
    void stopVoice(int handle);
    void stopSound(uint16_t soundId);  // every playing copy of that event sound
    void stopAll();
    bool playing(uint16_t soundId) const;
    bool voiceActive(int handle) const;
    int soundOf(int handle) const;  // the event sound a voice plays; -1 for none
    // Playing, or ended with its end not yet taken by takeFinished().
    bool pending(int handle) const;
    // The position in its sound or track (44.1 kHz frames) a voice is heard at now: where
    // mixing has got to, less the output's delay. -1 once the voice has gone.
    int64_t heardPosition(int handle) const;

    // The player's level with the movie's own volume and pan, applied to the mix: 0..2 each.
    void setLevel(double left, double right);
    // A paused mixer gives silence and holds every voice where it is.
    void setPaused(bool paused);
    bool paused() const;
    // Something to hear: a voice and no pause.
    bool sounding() const;
    // Called on the caller's thread whenever sound may begin (a voice starts, the pause ends),
    // so that an output resting while nothing sounds knows to pull again.
    void setOnSound(std::function<void()> onSound);
    // Samples mixed but not yet heard (the output's buffer), in 44.1 kHz frames.
    void setOutputDelay(int frames) { delay_ = std::max(0, frames); }
    // Set while an output (or the offline renderer) pulls samples: only then do streams
    // pace their timelines.
    void setAttached(bool on) { attached_ = on; }
    bool attached() const { return attached_; }

    // Writes `frames` mixed stereo frames to `out` (all of it: silence where nothing plays).
    void mix(int16_t* out, int frames);
    // Moves every voice on by `frames` without producing sound: time passing with no output.
    void skip(int frames);
    // Handles of event voices that reached their end since the last call, with their sounds.
    struct Finished {
        int handle;
        uint16_t soundId;
    };
    std::vector<Finished> takeFinished();
    int voices() const;

  private:
    struct Voice {
        int handle = 0;
        uint16_t soundId = 0;
        std::shared_ptr<const Pcm> pcm;
        std::shared_ptr<const StreamSound> stream;
        int64_t pos = 0, begin = 0, end = 0;  // 44.1 kHz frames of the source
        int loopsLeft = 0;
        int64_t elapsed = 0;  // frames played since the start, loops included
        std::vector<EnvelopePoint> envelope;
        Gain gain;
    };
    void render(Voice& v, int32_t* acc, int frames);
    bool advance(Voice& v, int frames, int32_t* acc);
    static void addEvent(const Voice& v, int frames, int32_t* acc);
    static void envelopeAt(const std::vector<EnvelopePoint>& env, int64_t at, double& l, double& r);

    void wake();

    mutable std::mutex mutex_;
    std::mutex wakeMutex_;  // apart from mutex_: the callback runs with neither held
    std::function<void()> onSound_;
    std::vector<Voice> voices_;
    std::vector<Finished> finished_;
    std::vector<int32_t> acc_;
    std::vector<int16_t> scratch_;  // a stream's samples on their way into acc_
    int nextHandle_ = 1;
    double left_ = 1, right_ = 1;
    bool paused_ = false;
    std::atomic<int> delay_{0};
    std::atomic<bool> attached_{false};
};

}  // namespace swf
