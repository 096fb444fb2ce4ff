#include "swf/moviesound.h"

#include <algorithm>

#include "swf/diagnostics.h"
#include "swf/movie.h"

namespace swf {

MovieSound::MovieSound() = default;

void MovieSound::setMovie(const Movie* movie, Diagnostics* diag) {
    mixer_->stopAll();
    movie_ = movie;
    diag_ = diag;
    volume_ = 100;
    pan_ = 0;
    applyGain();
}

void MovieSound::startTag(const StartSound& tag) {
    if (!tag.className.empty()) return;  // StartSound2 names a class only scripts define
    if (tag.info.stop) {
        mixer_->stopSound(tag.soundId);
        return;
    }
    startSound(tag.soundId, tag.info);
}

int MovieSound::startSound(uint16_t soundId, const SoundInfo& info) {
    if (!movie_) return 0;
    if (info.stop) {
        mixer_->stopSound(soundId);
        return 0;
    }
    auto sound = std::dynamic_pointer_cast<const SoundCharacter>(movie_->dictionary().get(soundId));
    if (!sound) {
        if (diag_)
            diag_->report("missing-sound", "a frame starts sound " + std::to_string(soundId) +
                                               ", which the movie does not define");
        return 0;
    }
    if (info.noMultiple && mixer_->playing(soundId)) return 0;
    return mixer_->startEvent(soundId, sound->pcm(), info);
}

int MovieSound::startStream(std::shared_ptr<const StreamSound> stream, int frame) {
    if (!stream) return 0;
    int64_t from = stream->frameStart(frame);
    if (from < 0 || from >= stream->length()) return 0;
    return mixer_->startStream(std::move(stream), from);
}

void MovieSound::deliverCompletions() {
    for (const Mixer::Finished& f : mixer_->takeFinished())
        if (completion_) completion_(f.handle, f.soundId);
}

void MovieSound::setVolume(int percent) {
    volume_ = std::clamp(percent, 0, 200);
    applyGain();
}

void MovieSound::setPan(int pan) {
    pan_ = std::clamp(pan, -100, 100);
    applyGain();
}

void MovieSound::setLevel(double left, double right) {
    levelLeft_ = left;
    levelRight_ = right;
    applyGain();
}

// Pan takes the far channel down, as the authoring tool's pan does; the near one stays.
void MovieSound::applyGain() {
    const double v = volume_ / 100.0;
    const double l = pan_ > 0 ? (100 - pan_) / 100.0 : 1.0;
    const double r = pan_ < 0 ? (100 + pan_) / 100.0 : 1.0;
    mixer_->setLevel(levelLeft_ * v * l, levelRight_ * v * r);
}

}  // namespace swf
