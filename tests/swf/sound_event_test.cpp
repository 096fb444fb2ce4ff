#include <gtest/gtest.h>

#include "tests/swf/sound_fixture.h"

namespace {

using namespace soundtest;
using swftest::Bytes;
using swftest::SoundFields;

struct FormatCase {
    const char* name;
    SoundFields fields;
    int rate;               // the source rate the samples are made at
    const char* encoder;    // null: PCM written by hand
    double levelTolerance;  // relative, lossy codecs less exact
    double lateBy;          // seconds a codec may delay the sound's start
};

Bytes soundData(const FormatCase& c, const std::vector<int16_t>& mono, uint32_t* count) {
    std::vector<int16_t> s = mono;
    if (c.fields.stereo) {
        s.clear();
        for (int16_t v : mono) s.insert(s.end(), {v, v});
    }
    *count = static_cast<uint32_t>(mono.size());
    if (!c.encoder) return c.fields.is16 ? swftest::pcm16(s) : swftest::pcm8(s);
    Bytes data = swftest::encode(c.encoder, s, c.rate, c.fields.stereo ? 2 : 1);
    // MP3 sound data begins with its seek samples.
    if (c.fields.codec == 2) data.insert(data.begin(), {0, 0});
    return data;
}

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class EventSoundFormats : public ::testing::TestWithParam<FormatCase> {};

// A 440 Hz sine of known level started at frame 2 of a 10 fps movie: heard from 0.2 s, at
// its frequency and level, for its one second, then silence.
TEST_P(EventSoundFormats, PlaysASineAtItsFrequencyLevelAndFrame) {
    const FormatCase& c = GetParam();
    auto w = movie();
    uint32_t count = 0;
    Bytes data = soundData(c, swftest::sine(440, 16000, c.rate, 1.0), &count);
    ASSERT_FALSE(data.empty()) << "encoder " << c.encoder << " missing";
    swftest::defineSound(w, 1, c.fields, count, data);
    w.showFrame();
    w.showFrame();
    swftest::startSound(w, 1);
    for (int f = 2; f < 30; ++f) w.showFrame();
    w.end();
    Render r(w.finish(), 2.0);
    EXPECT_TRUE(r.reports.lines->empty()) << r.reports.all();
    EXPECT_LT(r.rms(0, 0.19), 30) << "silent before frame 2";
    const double start = r.onset(4000);
    EXPECT_GE(start, 0.199);
    EXPECT_LE(start, 0.2 + c.lateBy + 0.005);
    EXPECT_NEAR(r.frequency(0.4, 1.0), 440, 440 * 0.01);
    EXPECT_NEAR(r.frequency(0.4, 1.0, 1), 440, 440 * 0.01) << "mono plays on both channels";
    EXPECT_NEAR(r.rms(0.4, 1.0), 16000 / std::sqrt(2.0), 16000 / std::sqrt(2.0) * c.levelTolerance);
    EXPECT_LT(r.rms(1.3 + c.lateBy, 2.0), 100) << "silent after its second";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, EventSoundFormats,
    ::testing::Values(
        FormatCase{"Pcm16Le44kMono", {3, 3, true, false}, 44100, nullptr, 0.01, 0},
        FormatCase{"PcmNative16_22kStereo", {0, 2, true, true}, 22050, nullptr, 0.02, 0},
        FormatCase{"Pcm8Bit11k", {3, 1, false, false}, 11025, nullptr, 0.03, 0},
        FormatCase{"Pcm16Bit5k", {3, 0, true, false}, 5512, nullptr, 0.03, 0},
        FormatCase{"Adpcm22kMono", {1, 2, true, false}, 22050, "adpcm_swf", 0.05, 0},
        FormatCase{"Adpcm44kStereo", {1, 3, true, true}, 44100, "adpcm_swf", 0.05, 0},
        FormatCase{"Mp3_44kMono", {2, 3, true, false}, 44100, "libmp3lame", 0.08, 0.06},
        FormatCase{"Mp3_22kStereo", {2, 2, true, true}, 22050, "libmp3lame", 0.08, 0.1},
        FormatCase{"Nellymoser8k", {5, 1, true, false}, 8000, "nellymoser", 0.15, 0.05},
        FormatCase{"Nellymoser16k", {4, 2, true, false}, 16000, "nellymoser", 0.15, 0.05},
        FormatCase{"Nellymoser22k", {6, 2, true, false}, 22050, "nellymoser", 0.15, 0.05},
        FormatCase{"Speex16k", {11, 0, true, false}, 16000, "libspeex", 0.25, 0.05}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return i.param.name; });

}  // namespace
