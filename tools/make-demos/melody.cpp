#include "tools/make-demos/melody.h"

#include <cmath>

#include "tests/swfwriter/soundwriter.h"

namespace demos {

using namespace swftest;

namespace {

constexpr int P = 20;  // twips a pixel
constexpr int kRate = 11025;

// A plucked note: a sine with its octave, dying away over `seconds`.
std::vector<int16_t> pluck(double hz, double seconds) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate, fade = std::exp(-4.0 * t / seconds);
        const double v = std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(4 * M_PI * hz * t);
        s[i] = static_cast<int16_t>(std::lround(12000 * fade * v));
    }
    return s;
}

}  // namespace

// 04-melody: eight keys lit one after another, each with its note (ADPCM event sounds
// started by the frames), then a chord of three; loops for ever.
Bytes melody() {
    const int W = 480, H = 360, fps = 12, perNote = 6;
    const int keysTop = (H - 120) / 2;
    const double notes[8] = {261.63, 293.66, 329.63, 349.23, 392.00, 440.00, 493.88, 523.25};
    SwfWriter w(8, pxRect(0, 0, W, H), fps);
    w.setBackground({20, 24, 40, 255});
    for (int n = 0; n < 8; ++n) {
        auto s = pluck(notes[n], 0.6);
        defineSound(w, static_cast<uint16_t>(10 + n), {1, 1, true, false},
                    static_cast<uint32_t>(s.size()), encode("adpcm_swf", s, kRate, 1));
        w.defineRect(static_cast<uint16_t>(30 + n), pxRect(0, 0, 50, 120), {70, 80, 110, 255});
    }
    w.defineRect(40, pxRect(0, 0, 50, 120), {255, 200, 80, 255});
    for (int n = 0; n < 8; ++n)
        w.place2(Place::at(static_cast<uint16_t>(1 + n), static_cast<uint16_t>(30 + n),
                           translate((20 + n * 56) * P, keysTop * P)));
    for (int f = 0; f < 8 * perNote + 12; ++f) {
        const int n = f / perNote;
        if (f % perNote == 0 && n < 8) {
            startSound(w, static_cast<uint16_t>(10 + n));
            w.place2(Place::at(20, 40, translate((20 + n * 56) * P, keysTop * P)));
        }
        if (f == 8 * perNote) {
            w.remove2(20);
            for (int k : {0, 2, 4}) startSound(w, static_cast<uint16_t>(10 + k));
        }
        w.showFrame();
    }
    w.end();
    return w.finish(Compression::Zlib);
}

}  // namespace demos
