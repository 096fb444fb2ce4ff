#pragma once

namespace swf {

// How much of each input channel a voice puts into each speaker, as factors:
// left out = ll * left in + lr * right in, right out = rl * left in + rr * right in.
struct Gain {
    double ll = 1, lr = 0, rl = 0, rr = 1;
    bool unity() const { return ll == 1 && lr == 0 && rl == 0 && rr == 1; }
};
// `outer` applied after `inner`: a clip's sound goes through its own gain, then its parent's.
Gain operator*(const Gain& outer, const Gain& inner);

// The sound settings scripts give a clip (or the whole movie), in percent: a volume, and the
// four shares of the ActionScript sound transform (ll: left input in the left speaker, lr:
// right input in the left speaker, rr and rl alike).
struct SoundTransform {
    double volume = 100;
    double ll = 100, lr = 0, rr = 100, rl = 0;

    // Pan from -100 (left only) to 100 (right only): the far speaker is taken down, the near
    // one plays its own channel in full.
    void setPan(double pan);
    double pan() const { return rr - ll; }
    Gain gain() const;
};

}  // namespace swf
