#include "swf/moviesound.h"

#include <algorithm>
#include <cmath>

#include "swf/diagnostics.h"
#include "swf/movie.h"
#include "swf/timeline.h"

namespace swf {

namespace {

constexpr size_t kMaxEnded = 1024;

// The gain of a clip's sound on its way up to the root, through every clip's transform.
Gain clipChain(const Timeline* t) {
    Gain g;
    std::shared_ptr<const Timeline> keep;
    for (int i = 0; t && i <= kMaxNesting; ++i) {
        g = t->soundTransform().gain() * g;
        keep = t->parent();
        t = keep.get();
    }
    return g;
}

bool inside(const Timeline* t, const Timeline& clip) {
    std::shared_ptr<const Timeline> keep;
    for (int i = 0; t && i <= kMaxNesting; ++i) {
        if (t == &clip) return true;
        keep = t->parent();
        t = keep.get();
    }
    return false;
}

}  // namespace

MovieSound::MovieSound() = default;

void MovieSound::setMovie(const Movie* movie, Diagnostics* diag) {
    mixer_->stopAll();
    owned_.clear();
    ended_.clear();
    movie_ = movie;
    diag_ = diag;
    transform_ = {};
}

void MovieSound::startTag(const StartSound& tag, const Timeline* owner) {
    if (!tag.className.empty()) return;  // StartSound2 names a class only scripts define
    if (tag.info.stop) {
        mixer_->stopSound(tag.soundId);
        return;
    }
    startSound(tag.soundId, tag.info, owner);
}

int MovieSound::startSound(uint16_t soundId, const SoundInfo& info, const Timeline* owner) {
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
    const Gain clips = clipChain(owner);
    const int handle = mixer_->startEvent(soundId, sound->pcm(), info, transform_.gain() * clips);
    return track(handle, true, owner);
}

int MovieSound::startStream(std::shared_ptr<const StreamSound> stream, int frame,
                            const Timeline* owner) {
    if (!stream) return 0;
    int64_t from = stream->frameStart(frame);
    if (from < 0 || from >= stream->length()) return 0;
    const Gain clips = clipChain(owner);
    return track(mixer_->startStream(std::move(stream), from, transform_.gain() * clips), false,
                 owner);
}

int MovieSound::track(int handle, bool event, const Timeline* owner) {
    if (!handle) return 0;
    std::erase_if(owned_, [this](const Owned& o) { return !mixer_->voiceActive(o.handle); });
    Owned o;
    o.handle = handle;
    o.event = event;
    o.owned = owner != nullptr;
    if (owner) o.owner = owner->weak_from_this();
    o.clips = clipChain(owner);
    owned_.push_back(std::move(o));
    return handle;
}

// A sound whose clip has gone keeps the clips' gain it last had.
void MovieSound::refreshGains() {
    std::erase_if(owned_, [this](const Owned& o) { return !mixer_->voiceActive(o.handle); });
    for (Owned& o : owned_) {
        if (o.owned)
            if (std::shared_ptr<const Timeline> t = o.owner.lock()) o.clips = clipChain(t.get());
        mixer_->setGain(o.handle, gainOf(o));
    }
}

std::shared_ptr<const Timeline> MovieSound::firstStreamOwner() const {
    for (const Owned& o : owned_)
        if (!o.event && o.owned && mixer_->voiceActive(o.handle))
            if (auto t = o.owner.lock(); t && t->streamVoice() == o.handle) return t;
    return nullptr;
}

void MovieSound::stopOwned(const Timeline& clip, std::optional<uint16_t> soundId) {
    for (const Owned& o : owned_) {
        if (!o.event || !o.owned) continue;
        std::shared_ptr<const Timeline> t = o.owner.lock();
        if (t && inside(t.get(), clip) && (!soundId || mixer_->soundOf(o.handle) == *soundId))
            mixer_->stopVoice(o.handle);
    }
}

void MovieSound::deliverCompletions() {
    for (const Mixer::Finished& f : mixer_->takeFinished()) {
        // Bounded should nothing take them: the oldest are of no more use than the rest.
        if (ended_.size() >= kMaxEnded) ended_.erase(ended_.begin());
        ended_.push_back(f.handle);
        if (completion_) completion_(f.handle, f.soundId);
    }
}

void MovieSound::setVolume(int percent) {
    transform_.volume = std::clamp(percent, 0, 200);
    refreshGains();
}

void MovieSound::setPan(int pan) {
    transform_.setPan(std::clamp(pan, -100, 100));
    refreshGains();
}

int MovieSound::volume() const {
    return static_cast<int>(std::lround(transform_.volume));
}

int MovieSound::pan() const {
    return static_cast<int>(std::lround(transform_.pan()));
}

void MovieSound::setTransform(const SoundTransform& t) {
    transform_ = t;
    refreshGains();
}

}  // namespace swf
