#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "swf/soundrender.h"
#include "tests/swf/engine_fixture.h"
#include "tests/swfwriter/soundwriter.h"

// Offline renders of test movies and what tests measure in them: level, frequency, onset.
namespace soundtest {

constexpr int kRate = 44100;

// The movie's sound as the player plays it from frame 0, one channel of it.
struct Render {
    std::vector<int16_t> stereo;
    enginetest::Reports reports;

    Render(const swftest::Bytes& movie, double seconds) {
        enginetest::Playing p(movie);
        stereo = swf::renderSound(p.player, p.clock, seconds);
        reports = p.reports;
    }
    // The sound of a movie already loaded, so that its scripts can be asked afterwards.
    Render(enginetest::Playing& p, double seconds)
        : stereo(swf::renderSound(p.player, p.clock, seconds)), reports(p.reports) {}
    int16_t at(int64_t frame, int channel = 0) const {
        return stereo[static_cast<size_t>(frame * 2 + channel)];
    }
    int64_t frames() const { return static_cast<int64_t>(stereo.size() / 2); }

    // RMS level of a channel between two times in seconds.
    double rms(double from, double to, int channel = 0) const {
        int64_t a = std::llround(from * kRate),
                b = std::min<int64_t>(frames(), std::llround(to * kRate));
        double sum = 0;
        for (int64_t i = a; i < b; ++i) sum += double(at(i, channel)) * at(i, channel);
        return b > a ? std::sqrt(sum / double(b - a)) : 0;
    }
    // Frequency from the rising zero crossings between two times.
    double frequency(double from, double to, int channel = 0) const {
        int64_t a = std::llround(from * kRate),
                b = std::min<int64_t>(frames(), std::llround(to * kRate));
        int64_t first = -1, last = -1, n = 0;
        for (int64_t i = a + 1; i < b; ++i) {
            if (at(i - 1, channel) < 0 && at(i, channel) >= 0) {
                if (first < 0) first = i;
                last = i;
                ++n;
            }
        }
        return n > 1 ? double(n - 1) * kRate / double(last - first) : 0;
    }
    // Seconds to the first sample louder than `threshold` at or after `from`; -1 if none.
    double onset(int threshold, double from = 0, int channel = 0) const {
        for (int64_t i = std::llround(from * kRate); i < frames(); ++i)
            if (std::abs(at(i, channel)) > threshold) return double(i) / kRate;
        return -1;
    }
};

// A 10 fps movie of `frames` empty frames on a 100 x 100 px stage; the caller adds tags
// before each showFrame through `frame(n)`.
inline swftest::SwfWriter movie() {
    return swftest::SwfWriter(8, swftest::pxRect(0, 0, 100, 100), 10);
}

}  // namespace soundtest
