#pragma once

#include <memory>

#include "swf/mixer.h"
#include "swf/soundcontrol.h"

namespace swf {

class Movie;
class Diagnostics;

// The sound of the movie being played: StartSound tags and scripts start event sounds
// through it, timelines start and stop their streams, and the player hands mix results
// back as completions. The mixer it feeds is shared with the audio output's thread.
class MovieSound : public SoundControl {
  public:
    MovieSound();

    // The movie whose dictionary names the sounds; null while none is loaded (stops all).
    void setMovie(const Movie* movie, Diagnostics* diag);
    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

    // A StartSound tag of a frame being entered.
    void startTag(const StartSound& tag);
    int startStream(std::shared_ptr<const StreamSound> stream, int frame);
    void stopStream(int handle) { mixer_->stopVoice(handle); }
    // Calls the completion for every copy that ended; the player's tick runs it.
    void deliverCompletions();

    int startSound(uint16_t soundId, const SoundInfo& info = {}) override;
    void stopSound(uint16_t soundId) override { mixer_->stopSound(soundId); }
    void stopAllSounds() override { mixer_->stopAll(); }
    bool soundPlaying(uint16_t soundId) const override { return mixer_->playing(soundId); }
    void setVolume(int percent) override;
    void setPan(int pan) override;
    int volume() const override { return volume_; }
    int pan() const override { return pan_; }
    void setCompletion(Completion callback) override { completion_ = std::move(callback); }

    // The player's output level 0..1 for each channel, applied with volume and pan.
    void setLevel(double left, double right);

  private:
    void applyGain();

    std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
    const Movie* movie_ = nullptr;
    Diagnostics* diag_ = nullptr;
    Completion completion_;
    int volume_ = 100, pan_ = 0;
    double levelLeft_ = 1, levelRight_ = 1;
};

}  // namespace swf
