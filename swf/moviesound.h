#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "swf/mixer.h"
#include "swf/soundcontrol.h"

namespace swf {

class Movie;
class Diagnostics;
class Timeline;

// The sound of the movie being played: StartSound tags and scripts start event sounds
// through it, timelines start and stop their streams, and the player hands mix results
// back as completions. The mixer it feeds is shared with the audio output's thread.
//
// A sound started by a clip (its frames, its stream, a script's Sound object aimed at it)
// belongs to that clip: it is heard through the sound transform of the clip and of each
// clip above it, then through the movie's own transform.
class MovieSound : public SoundControl {
  public:
    MovieSound();

    // The movie whose dictionary names the sounds; null while none is loaded (stops all).
    void setMovie(const Movie* movie, Diagnostics* diag);
    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

    // A StartSound tag of a frame `owner` enters.
    void startTag(const StartSound& tag, const Timeline* owner);
    int startStream(std::shared_ptr<const StreamSound> stream, int frame, const Timeline* owner);
    void stopStream(int handle) { mixer_->stopVoice(handle); }
    // A sound a script starts for a clip (null: for the whole movie).
    int startSound(uint16_t soundId, const SoundInfo& info, const Timeline* owner);
    // Stops the event sounds that belong to `clip` or a clip inside it; only copies of
    // `soundId` when given.
    void stopOwned(const Timeline& clip, std::optional<uint16_t> soundId);
    // The timeline of the oldest stream that plays on; null for none.
    std::shared_ptr<const Timeline> firstStreamOwner() const;
    // A clip's transform changed: every sound it holds is heard through the new one.
    void refreshGains();
    // Calls the completion for every copy that ended; the player's tick runs it. The
    // handles wait for takeEnded(), which hands them to the movie's scripts.
    void deliverCompletions();
    std::vector<int> takeEnded() { return std::exchange(ended_, {}); }

    int startSound(uint16_t soundId, const SoundInfo& info = {}) override {
        return startSound(soundId, info, nullptr);
    }
    void stopSound(uint16_t soundId) override { mixer_->stopSound(soundId); }
    void stopAllSounds() override { mixer_->stopAll(); }
    bool soundPlaying(uint16_t soundId) const override { return mixer_->playing(soundId); }
    void setVolume(int percent) override;
    void setPan(int pan) override;
    int volume() const override;
    int pan() const override;
    void setTransform(const SoundTransform& t) override;
    const SoundTransform& transform() const override { return transform_; }
    void setCompletion(Completion callback) override { completion_ = std::move(callback); }

    // The player's output level 0..1 for each channel, applied after everything else.
    void setLevel(double left, double right) { mixer_->setLevel(left, right); }

  private:
    // A voice this started, with the clip it belongs to (none: the movie's own).
    struct Owned {
        int handle = 0;
        bool event = false;
        bool owned = false;
        std::weak_ptr<const Timeline> owner;
        Gain clips;  // through the owner and the clips above it, as last known
    };
    int track(int handle, bool event, const Timeline* owner);
    Gain gainOf(const Owned& o) const { return transform_.gain() * o.clips; }

    std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
    const Movie* movie_ = nullptr;
    Diagnostics* diag_ = nullptr;
    Completion completion_;
    SoundTransform transform_;
    std::vector<Owned> owned_;
    std::vector<int> ended_;
};

}  // namespace swf
