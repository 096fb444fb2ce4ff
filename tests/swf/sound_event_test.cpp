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

namespace {

using namespace soundtest;

// Bad sound data is reported once per kind with the file name; the movie plays on and what
// can be heard is heard.
TEST(EventSoundFaults, BadDataIsReportedOnceAndNeverStopsTheMovie) {
    auto w = movie();
    Bytes junk(3000);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 151 + 7);
    junk.insert(junk.begin(), {0, 0});                                // seek samples
    swftest::defineSound(w, 1, {2, 3, true, false}, 44100, junk);     // MP3 that is not
    swftest::defineSound(w, 2, {2, 3, true, false}, 44100, junk);     // the same again
    swftest::defineSound(w, 3, {9, 3, true, false}, 100, Bytes(10));  // no such codec
    swftest::defineSound(w, 4, {1, 3, true, false}, 100, Bytes{});    // ADPCM with no data
    auto s = swftest::sine(440, 16000, kRate, 0.3);
    swftest::defineSound(w, 5, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
    for (uint16_t id = 1; id <= 5; ++id) swftest::startSound(w, id);
    swftest::startSound(w, 9);  // never defined
    for (int f = 0; f < 5; ++f) w.showFrame();
    w.end();
    Render r(w.finish(), 0.5);
    EXPECT_NEAR(r.frequency(0.05, 0.25), 440, 5) << "the good sound plays";
    int mp3 = 0;
    for (const std::string& l : *r.reports.lines) {
        EXPECT_EQ(l.rfind("t.swf: ", 0), 0u) << l;
        mp3 += l.find("MP3") != std::string::npos;
    }
    EXPECT_LE(mp3, 1) << r.reports.all();
    EXPECT_TRUE(r.reports.has("unknown sound format 9")) << r.reports.all();
    EXPECT_TRUE(r.reports.has("sound 9")) << r.reports.all();
}

TEST(EventSoundFaults, DecodedSoundIsBoundedPerMovie) {
    auto w = movie();
    auto s = swftest::sine(440, 16000, kRate, 1.0);
    swftest::defineSound(w, 1, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
    swftest::defineSound(w, 2, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
    w.showFrame();
    w.end();
    enginetest::Reports reports;
    swf::LoadLimits limits;
    limits.maxSoundFrames = 66150;  // 1.5 s
    auto m = enginetest::parse(w.finish(), reports, limits);
    auto one = std::dynamic_pointer_cast<const swf::SoundCharacter>(m->dictionary().get(1));
    auto two = std::dynamic_pointer_cast<const swf::SoundCharacter>(m->dictionary().get(2));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->pcm()->frames(), 44100);
    EXPECT_EQ(two->pcm()->frames(), 22050) << "the rest of the budget";
    EXPECT_TRUE(reports.has("25 minutes")) << reports.all();
}

}  // namespace
