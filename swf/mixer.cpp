#include "swf/mixer.h"

#include <algorithm>
#include <cmath>

namespace swf {

int Mixer::startEvent(uint16_t soundId, std::shared_ptr<const Pcm> pcm, const SoundInfo& info,
                      const Gain& gain) {
    if (!pcm || pcm->frames() == 0) return 0;
    Voice v;
    v.gain = gain;
    v.soundId = soundId;
    v.begin = std::min<int64_t>(info.inPoint.value_or(0), pcm->frames());
    v.end = info.outPoint ? std::min<int64_t>(*info.outPoint, pcm->frames()) : pcm->frames();
    if (v.end <= v.begin) return 0;
    v.pos = v.begin;
    v.loopsLeft = std::max<int>(1, info.loops);
    v.envelope = info.envelope;
    v.pcm = std::move(pcm);
    int handle = 0;
    {
        std::lock_guard lock(mutex_);
        if (voices_.size() >= kMaxVoices) {
            auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                       [](const Voice& x) { return x.pcm != nullptr; });
            if (oldest == voices_.end()) return 0;
            voices_.erase(oldest);
        }
        handle = v.handle = nextHandle_++;
        voices_.push_back(std::move(v));
    }
    wake();
    return handle;
}

int Mixer::startStream(std::shared_ptr<const StreamSound> stream, int64_t from, const Gain& gain) {
    if (!stream) return 0;
    Voice v;
    v.gain = gain;
    v.stream = std::move(stream);
    v.pos = v.begin = std::max<int64_t>(0, from);
    int handle = 0;
    {
        std::lock_guard lock(mutex_);
        if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
        handle = v.handle = nextHandle_++;
        voices_.push_back(std::move(v));
    }
    wake();
    return handle;
}

void Mixer::setGain(int handle, const Gain& gain) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.handle == handle) v.gain = gain;
}

void Mixer::stopVoice(int handle) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [handle](const Voice& v) { return v.handle == handle; });
}

void Mixer::stopSound(uint16_t soundId) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [soundId](const Voice& v) { return v.pcm && v.soundId == soundId; });
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    finished_.clear();
}

bool Mixer::playing(uint16_t soundId) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [soundId](const Voice& v) { return v.pcm && v.soundId == soundId; });
}

bool Mixer::voiceActive(int handle) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [handle](const Voice& v) { return v.handle == handle; });
}

int Mixer::soundOf(int handle) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.handle == handle && v.pcm) return v.soundId;
    return -1;
}

bool Mixer::pending(int handle) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [handle](const Voice& v) { return v.handle == handle; }) ||
           std::any_of(finished_.begin(), finished_.end(),
                       [handle](const Finished& f) { return f.handle == handle; });
}

int64_t Mixer::heardPosition(int handle) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.handle == handle) return std::max(v.begin, v.pos - delay_.load());
    return -1;
}

void Mixer::setLevel(double left, double right) {
    std::lock_guard lock(mutex_);
    left_ = std::clamp(left, 0.0, 2.0);
    right_ = std::clamp(right, 0.0, 2.0);
}

void Mixer::setPaused(bool paused) {
    bool resumed = false;
    {
        std::lock_guard lock(mutex_);
        resumed = paused_ && !paused && !voices_.empty();
        paused_ = paused;
    }
    if (resumed) wake();
}

bool Mixer::sounding() const {
    std::lock_guard lock(mutex_);
    return !paused_ && !voices_.empty();
}

void Mixer::setOnSound(std::function<void()> onSound) {
    std::lock_guard lock(wakeMutex_);
    onSound_ = std::move(onSound);
}

void Mixer::wake() {
    std::function<void()> f;
    {
        std::lock_guard lock(wakeMutex_);
        f = onSound_;
    }
    if (f) f();
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

int Mixer::voices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

std::vector<Mixer::Finished> Mixer::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

// Linear between the points; before the first and after the last, their levels.
void Mixer::envelopeAt(const std::vector<EnvelopePoint>& env, int64_t at, double& l, double& r) {
    auto next =
        std::find_if(env.begin(), env.end(), [at](const EnvelopePoint& p) { return p.pos44 > at; });
    const EnvelopePoint& b = next == env.end() ? env.back() : *next;
    const EnvelopePoint& a = next == env.begin() ? b : *std::prev(next);
    double t = b.pos44 > a.pos44 ? double(at - a.pos44) / double(b.pos44 - a.pos44) : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    l = (a.left + (b.left - a.left) * t) / 32768.0;
    r = (a.right + (b.right - a.right) * t) / 32768.0;
}

namespace {

int32_t scaled(double x) {
    return static_cast<int32_t>(std::lround(x));
}

// Adds `frames` stereo frames of `src` to `dst` through the voice's gain.
void addScaled(int32_t* dst, const int16_t* src, int frames, const Gain& g) {
    if (g.unity()) {
        for (int i = 0; i < frames * 2; ++i) dst[i] += src[i];
        return;
    }
    // In whole numbers (16 bits of fraction), which the compiler runs several samples at a
    // time; rounding to the nearest as the envelope's path does.
    auto fixed = [](double f) { return static_cast<int64_t>(std::lround(f * 65536)); };
    const int64_t ll = fixed(g.ll), lr = fixed(g.lr), rl = fixed(g.rl), rr = fixed(g.rr);
    for (int i = 0; i < frames; ++i) {
        const int64_t l = src[2 * i], r = src[2 * i + 1];
        dst[2 * i] += static_cast<int32_t>((l * ll + r * lr + 32768) >> 16);
        dst[2 * i + 1] += static_cast<int32_t>((l * rl + r * rr + 32768) >> 16);
    }
}

}  // namespace

// `frames` frames of an event voice from where it is, through its envelope and gain.
void Mixer::addEvent(const Voice& v, int frames, int32_t* dst) {
    const int16_t* src = v.pcm->samples.data() + v.pos * 2;
    if (v.envelope.empty()) {
        addScaled(dst, src, frames, v.gain);
        return;
    }
    const Gain& g = v.gain;
    for (int i = 0; i < frames; ++i) {
        double el, er;
        envelopeAt(v.envelope, v.elapsed + i, el, er);
        const double l = src[2 * i] * el, r = src[2 * i + 1] * er;
        dst[2 * i] += scaled(g.ll * l + g.lr * r);
        dst[2 * i + 1] += scaled(g.rl * l + g.rr * r);
    }
}

// Adds `frames` frames of one voice to `acc` (or only moves it on when acc is null).
// Returns false once the voice has ended.
bool Mixer::advance(Voice& v, int frames, int32_t* acc) {
    if (v.stream) {
        if (acc) {
            scratch_.resize(static_cast<size_t>(frames) * 2);
            int got = v.stream->read(v.pos, frames, scratch_.data());
            addScaled(acc, scratch_.data(), got, v.gain);
        }
        v.pos += frames;
        return true;
    }
    int done = 0;
    while (done < frames) {
        if (v.pos >= v.end) {
            if (--v.loopsLeft <= 0) return false;
            v.pos = v.begin;
        }
        const int n = static_cast<int>(std::min<int64_t>(frames - done, v.end - v.pos));
        if (acc) addEvent(v, n, acc + done * 2);
        v.pos += n;
        v.elapsed += n;
        done += n;
    }
    if (v.pos >= v.end && v.loopsLeft <= 1) return false;
    return true;
}

void Mixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    acc_.assign(static_cast<size_t>(frames) * 2, 0);
    if (!paused_) {
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (advance(*it, frames, acc_.data())) {
                ++it;
            } else {
                finished_.push_back({it->handle, it->soundId});
                it = voices_.erase(it);
            }
        }
    }
    for (int i = 0; i < frames; ++i) {
        const double l = acc_[2 * static_cast<size_t>(i)] * left_;
        const double r = acc_[2 * static_cast<size_t>(i) + 1] * right_;
        out[2 * i] = static_cast<int16_t>(std::clamp<long>(std::lround(l), -32768, 32767));
        out[2 * i + 1] = static_cast<int16_t>(std::clamp<long>(std::lround(r), -32768, 32767));
    }
}

void Mixer::skip(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (advance(*it, frames, nullptr)) {
            ++it;
        } else {
            finished_.push_back({it->handle, it->soundId});
            it = voices_.erase(it);
        }
    }
}

}  // namespace swf
