#include <gtest/gtest.h>

#include "tests/swf/sound_fixture.h"
#include "tests/swfwriter/actasm.h"

namespace {

using namespace soundtest;
using swftest::Bytes;

constexpr int kPerFrame = 4410;  // 0.1 s: one frame at 10 fps

// The tone of frame k of the stream: (k + 2) * 100 Hz, whole cycles in each block, so the
// frequency heard says which frame's sound plays.
std::vector<int16_t> frameTone(int k) {
    return swftest::sine((k + 2) * 100, 12000, kRate, 0.1);
}

// A 10 fps movie of `frames` frames whose stream (44.1 kHz mono PCM) carries frameTone(k)
// in frame k; `extra` adds tags to a frame before its sound.
Bytes streamMovie(int frames, int stopAt = -1) {
    auto w = movie();
    swftest::soundStreamHead(w, {3, 3, true, false}, kPerFrame);
    for (int k = 0; k < frames; ++k) {
        swftest::soundStreamBlock(w, swftest::pcm16(frameTone(k)));
        if (k == stopAt) w.doAction(swftest::act::stop());
        w.showFrame();
    }
    w.end();
    return w.finish();
}

TEST(StreamSound, EachFramesSoundPlaysWithItsFrame) {
    Render r(streamMovie(20), 2.0);
    EXPECT_TRUE(r.reports.lines->empty()) << r.reports.all();
    for (int k = 0; k < 19; ++k)
        EXPECT_NEAR(r.frequency(k * 0.1 + 0.005, k * 0.1 + 0.095), (k + 2) * 100, 3) << k;
}

TEST(StreamSound, StopsWhenTheTimelineStops) {
    Render r(streamMovie(20, 5), 1.0);
    EXPECT_NEAR(r.frequency(0.405, 0.495), 600, 3);
    EXPECT_LT(r.rms(0.52, 1.0), 1) << "stop() in frame 5 silences the stream";
}

TEST(StreamSound, GotoFrameRestartsTheStreamAtThatFrame) {
    enginetest::Playing p(streamMovie(20));
    auto& mixer = *p.player.mixer();
    mixer.setAttached(true);
    p.player.play();
    p.player.tick();
    p.player.gotoFrame(12);
    // Rising zero crossings of the left channel in the next 0.05 s the output takes.
    auto crossings = [&mixer] {
        std::vector<int16_t> out(2 * 2205);
        mixer.mix(out.data(), 2205);
        int n = 0;
        for (size_t i = 2; i < out.size(); i += 2) n += out[i - 2] < 0 && out[i] >= 0;
        return n;
    };
    EXPECT_NEAR(crossings(), 1400 / 20, 2) << "frame 12's tone (1400 Hz) over 0.05 s";
    p.player.stop();
    EXPECT_EQ(mixer.voices(), 0) << "Stop ends the stream";
    p.player.play();
    EXPECT_NEAR(crossings(), 1400 / 20, 2) << "Play picks the stream up at the frame shown";
    p.player.setMovie(" ");
    EXPECT_EQ(mixer.voices(), 0) << "unloading ends it";
}

// Drawing that falls behind (the player ticked late) catches up with the sound: the frames
// between are stepped in one go; a sound running late holds the picture.
TEST(StreamSound, TheTimelineFollowsTheSound) {
    enginetest::Playing p(streamMovie(40));
    auto& mixer = *p.player.mixer();
    mixer.setAttached(true);
    p.player.play();
    p.player.tick();
    ASSERT_EQ(p.player.currentFrame(), 0);
    std::vector<int16_t> out(2 * kPerFrame);
    for (int i = 0; i < 5; ++i) mixer.mix(out.data(), kPerFrame);  // 0.5 s heard
    p.clock.advance(10);
    auto plan = p.player.planFrames(0);
    EXPECT_TRUE(plan.bySound);
    EXPECT_EQ(plan.steps, 5);
    p.player.tick();
    EXPECT_EQ(p.player.currentFrame(), 5);
    p.clock.advance(1000);  // a second on the clock, but no sound taken
    p.player.tick();
    EXPECT_EQ(p.player.currentFrame(), 5) << "the picture waits for the sound";
    mixer.setOutputDelay(kPerFrame * 2);
    mixer.mix(out.data(), kPerFrame);
    p.player.tick();
    EXPECT_EQ(p.player.currentFrame(), 5) << "sound still in the output's buffer is not heard yet";
}

// A root without a stream of its own, holding sprite "mc" whose stream is frameTone(k) in
// its frame k; `script` runs in the root's first frame.
Bytes spriteStreamMovie(const swftest::Asm& script = {}) {
    auto w = movie();
    swftest::TagList sprite;
    swftest::soundStreamHead(sprite, {3, 3, true, false}, kPerFrame);
    for (int k = 0; k < 40; ++k) {
        swftest::soundStreamBlock(sprite, swftest::pcm16(frameTone(k)));
        sprite.showFrame();
    }
    sprite.end();
    w.defineSprite(1, sprite);
    auto mc = swftest::Place::at(1, 1);
    mc.name = "mc";
    w.place2(mc);
    if (!script.bytes().empty()) w.doAction(script.bytes());
    for (int f = 0; f < 40; ++f) w.showFrame();
    w.end();
    return w.finish();
}

// The root follows the sprite's stream: the movie steps as that sprite's sound goes, and
// waits for it.
TEST(StreamSound, ASpritesStreamPacesTheMovieWhenTheRootHasNone) {
    enginetest::Playing p(spriteStreamMovie());
    auto& mixer = *p.player.mixer();
    mixer.setAttached(true);
    p.player.play();
    p.player.tick();
    std::vector<int16_t> out(2 * kPerFrame);
    for (int i = 0; i < 3; ++i) mixer.mix(out.data(), kPerFrame);
    auto plan = p.player.planFrames(0);
    EXPECT_TRUE(plan.bySound);
    EXPECT_EQ(plan.steps, 3);
    p.player.tick();
    EXPECT_EQ(p.player.currentFrame(), 3);
    p.clock.advance(1000);
    p.player.tick();
    EXPECT_EQ(p.player.currentFrame(), 3) << "the picture waits for the sprite's sound";
    mixer.mix(out.data(), 2205);
    p.player.tick();
    mixer.mix(out.data(), 2205);
    EXPECT_NEAR(p.player.nextFrameInMs(), 0, 1);
    p.player.tick();
    EXPECT_EQ(p.player.currentFrame(), 4);
}

// A sprite's stream is the sprite's sound: a script's volume for the sprite applies to it.
TEST(StreamSound, ASpritesStreamIsHeardAtTheSpritesVolume) {
    using swftest::code;
    Render r(spriteStreamMovie(code()
                                   .callMethod(code().newObject("Sound", {code().get("mc")}),
                                               "setVolume", {swftest::val(50)})
                                   .op(0x17)),
             1.0);
    EXPECT_NEAR(r.rms(0.05, 0.95), 12000 / std::sqrt(2.0) * 0.5, 12000 * 0.02);
    EXPECT_NEAR(r.frequency(0.305, 0.395), 500, 3) << "still frame 3's sound in frame 3";
}

TEST(StreamSound, WithoutAnOutputTheClockPacesTheMovie) {
    enginetest::Playing p(streamMovie(20));
    p.player.play();
    p.frames(7);
    EXPECT_EQ(p.player.currentFrame(), 7);
    EXPECT_FALSE(p.player.planFrames(0).bySound);
}

TEST(StreamSound, Mp3StreamPlaysThroughItsBlocks) {
    std::vector<swftest::Bytes> packets;
    auto pcm = swftest::sine(440, 12000, kRate, 2.0);
    swftest::encode("libmp3lame", pcm, kRate, 1, &packets);
    ASSERT_FALSE(packets.empty());
    auto w = movie();
    swftest::soundStreamHead(w, {2, 3, true, false}, kPerFrame);
    size_t next = 0;
    int64_t written = 0;
    for (int k = 0; k < 20; ++k) {
        swftest::Bytes frames;
        int n = 0;
        while (next < packets.size() && written < int64_t(k + 1) * kPerFrame) {
            frames.insert(frames.end(), packets[next].begin(), packets[next].end());
            written += 1152;
            ++next;
            ++n;
        }
        swftest::soundStreamBlock(w, swftest::mp3Block(static_cast<uint16_t>(n * 1152), 0, frames));
        w.showFrame();
    }
    w.end();
    Render r(w.finish(), 2.0);
    EXPECT_TRUE(r.reports.lines->empty()) << r.reports.all();
    EXPECT_NEAR(r.frequency(0.2, 1.8), 440, 4);
    EXPECT_NEAR(r.rms(0.2, 1.8), 12000 / std::sqrt(2.0), 1200);
}

// An MP3 stream cut into blocks as the authoring tool cuts it: each block holds the MP3
// frames that begin before the next frame's sound, and its seek samples say where in its
// first MP3 frame its own sound begins (the first block's: the encoder's delay). The tone
// changes from 440 Hz to 880 Hz at 1 s exactly, and so does the sound heard.
TEST(StreamSound, Mp3BlocksPlaceEachFramesSoundByTheirSeekSamples) {
    std::vector<swftest::Bytes> packets;
    auto pcm = swftest::sine(440, 12000, kRate, 1.0);
    auto hi = swftest::sine(880, 12000, kRate, 1.2);
    pcm.insert(pcm.end(), hi.begin(), hi.end());
    int delay = 0;
    swftest::encode("libmp3lame", pcm, kRate, 1, &packets, &delay);
    ASSERT_GT(delay, 0);
    auto w = movie();
    swftest::soundStreamHead(w, {2, 3, true, false}, kPerFrame, false, static_cast<int16_t>(delay));
    for (int k = 0; k < 20; ++k) {
        const int64_t at = delay + int64_t(k) * kPerFrame, next = at + kPerFrame;
        const size_t first = static_cast<size_t>(at / 1152),
                     last = static_cast<size_t>(next / 1152);
        swftest::Bytes frames;
        for (size_t j = first; j < last && j < packets.size(); ++j)
            frames.insert(frames.end(), packets[j].begin(), packets[j].end());
        swftest::soundStreamBlock(
            w,
            swftest::mp3Block(kPerFrame, static_cast<int16_t>(at - int64_t(first) * 1152), frames));
        w.showFrame();
    }
    w.end();
    Render r(w.finish(), 2.0);
    EXPECT_TRUE(r.reports.lines->empty()) << r.reports.all();
    EXPECT_NEAR(r.frequency(0.985, 0.998), 440, 40);
    EXPECT_NEAR(r.frequency(1.003, 1.016), 880, 60);
    EXPECT_NEAR(r.frequency(0.1, 0.9), 440, 3);
}

}  // namespace

namespace {

using namespace soundtest;

struct StreamCase {
    const char* name;
    swftest::SoundFields fields;
    int rate;
    const char* encoder;
    int perFrame;     // source samples a frame, a whole number of the codec's packets
    int fpsTimes256;  // the header's 8.8 frame rate, exact for perFrame
    double delay;     // seconds the codec delays the sound
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class StreamFormats : public ::testing::TestWithParam<StreamCase> {};

// Frame k's block carries (k + 2) * 100 Hz; the sound heard during frame k is that tone.
TEST_P(StreamFormats, EachFramesSoundPlaysWithItsFrame) {
    const StreamCase& c = GetParam();
    constexpr int kFrames = 12;
    const double fps = c.fpsTimes256 / 256.0, period = 1 / fps;
    std::vector<int16_t> all;
    for (int k = 0; k < kFrames; ++k) {
        auto t = swftest::sine((k + 2) * 100, 12000, c.rate, double(c.perFrame) / c.rate);
        t.resize(static_cast<size_t>(c.perFrame));
        all.insert(all.end(), t.begin(), t.end());
    }
    std::vector<swftest::Bytes> packets;
    swftest::encode(c.encoder, all, c.rate, 1, &packets);
    const size_t perBlock = packets.size() / kFrames;
    ASSERT_GT(perBlock, 0u);
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), fps);
    swftest::soundStreamHead(w, c.fields, static_cast<uint16_t>(c.perFrame));
    for (int k = 0; k < kFrames; ++k) {
        swftest::Bytes block;
        if (std::string(c.encoder) == "adpcm_swf") {
            auto t = std::vector<int16_t>(all.begin() + k * c.perFrame,
                                          all.begin() + (k + 1) * c.perFrame);
            block = swftest::encode(c.encoder, t, c.rate, 1);
        } else {
            for (size_t j = k * perBlock; j < (k + 1) * perBlock; ++j)
                block.insert(block.end(), packets[j].begin(), packets[j].end());
        }
        swftest::soundStreamBlock(w, block);
        w.showFrame();
    }
    w.end();
    Render r(w.finish(), kFrames * period);
    EXPECT_TRUE(r.reports.lines->empty()) << r.reports.all();
    for (int k = 1; k < kFrames - 1; ++k) {
        const double at = k * period + c.delay;
        EXPECT_NEAR(r.frequency(at + 0.3 * period, at + 0.95 * period), (k + 2) * 100, (k + 2) * 8)
            << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, StreamFormats,
    ::testing::Values(
        // 4096 samples a frame: one ADPCM packet, at 10.77 frames a second.
        StreamCase{"Adpcm44k", {1, 3, true, false}, 44100, "adpcm_swf", 4096, 2756, 0},
        // Four Nellymoser blocks of 256 a frame, 15.625 frames a second.
        StreamCase{"Nellymoser16k", {4, 2, true, false}, 16000, "nellymoser", 1024, 4000, 0.016},
        // Two Speex frames of 320 a frame, 25 frames a second.
        StreamCase{"Speex16k", {11, 0, true, false}, 16000, "libspeex", 640, 6400, 0.01}),
    [](const ::testing::TestParamInfo<StreamCase>& i) { return i.param.name; });

}  // namespace
