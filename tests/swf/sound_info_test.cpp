#include <gtest/gtest.h>

#include "swf/mixer.h"
#include "tests/swf/sound_fixture.h"

namespace {

using namespace soundtest;
using swftest::Bytes;
using swftest::SoundInfoFields;

// Sound 1: 0.1 s of 440 Hz, then 0.1 s of 880 Hz, 44.1 kHz mono PCM at peak 10000.
void defineTwoTones(swftest::TagList& t) {
    auto s = swftest::sine(440, 10000, kRate, 0.1);
    auto hi = swftest::sine(880, 10000, kRate, 0.1);
    s.insert(s.end(), hi.begin(), hi.end());
    swftest::defineSound(t, 1, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
}

// A 10 fps movie of 30 frames; `at` holds, for each frame, what it starts.
Bytes movieWith(const std::vector<std::pair<int, SoundInfoFields>>& starts) {
    auto w = movie();
    defineTwoTones(w);
    for (int f = 0; f < 30; ++f) {
        for (auto& [frame, info] : starts)
            if (frame == f) swftest::startSound(w, 1, info);
        w.showFrame();
    }
    w.end();
    return w.finish();
}

const double kLevel = 10000 / std::sqrt(2.0);

TEST(EventSoundInfo, LoopsRepeatTheSoundWholeThatManyTimes) {
    SoundInfoFields info;
    info.loops = 3;
    Render r(movieWith({{0, info}}), 1.0);
    for (int loop = 0; loop < 3; ++loop) {
        EXPECT_NEAR(r.frequency(loop * 0.2 + 0.01, loop * 0.2 + 0.09), 440, 5) << loop;
        EXPECT_NEAR(r.frequency(loop * 0.2 + 0.11, loop * 0.2 + 0.19), 880, 9) << loop;
    }
    EXPECT_LT(r.rms(0.61, 1.0), 1) << "silent after the third time";
}

TEST(EventSoundInfo, InAndOutPointsPlayOnlyThePartBetween) {
    SoundInfoFields info;
    info.inPoint = 2205;          // 0.05 s into the low tone
    info.outPoint = 4410 + 2205;  // 0.05 s into the high tone
    info.loops = 2;
    Render r(movieWith({{0, info}}), 0.5);
    EXPECT_NEAR(r.frequency(0.0, 0.045), 440, 10);
    EXPECT_NEAR(r.frequency(0.055, 0.095), 880, 15);
    EXPECT_NEAR(r.frequency(0.105, 0.145), 440, 10) << "the second loop starts at the in point";
    EXPECT_LT(r.rms(0.201, 0.5), 1);
}

TEST(EventSoundInfo, EnvelopeShapesEachChannel) {
    SoundInfoFields info;
    // Left rises from silence to full over the first 0.2 s; right stays at half.
    info.envelope = {{0, 0, 16384}, {8820, 32768, 16384}};
    Render r(movieWith({{0, info}}), 0.3);
    EXPECT_LT(r.rms(0, 0.02, 0), kLevel * 0.12);
    EXPECT_NEAR(r.rms(0.09, 0.11, 0), kLevel * 0.5, kLevel * 0.06);
    EXPECT_NEAR(r.rms(0.18, 0.2, 0), kLevel * 0.95, kLevel * 0.06);
    EXPECT_NEAR(r.rms(0.0, 0.2, 1), kLevel * 0.5, kLevel * 0.02);
}

TEST(EventSoundInfo, StopEndsEveryPlayingCopy) {
    SoundInfoFields loops;
    loops.loops = 100;
    SoundInfoFields stop;
    stop.stop = true;
    Render r(movieWith({{0, loops}, {1, loops}, {5, stop}}), 1.0);
    EXPECT_GT(r.rms(0.1, 0.5), kLevel * 0.5);
    EXPECT_LT(r.rms(0.51, 1.0), 1);
}

TEST(EventSoundInfo, NoMultipleStartsNothingWhileACopyPlays) {
    SoundInfoFields once;
    once.noMultiple = true;
    // Frames 0 and 1 (0.1 s apart) both start the 0.2 s sound: with no-multiple the second
    // start finds the first still playing; at frame 3 it has ended and a new copy starts.
    Render single(movieWith({{0, once}, {1, once}, {3, once}}), 0.6);
    EXPECT_NEAR(single.rms(0.1, 0.2), kLevel, kLevel * 0.02) << "one copy, not two";
    EXPECT_LT(single.rms(0.2, 0.3), 1);
    EXPECT_NEAR(single.frequency(0.305, 0.395), 440, 5) << "started again at frame 3";
    Render both(movieWith({{0, {}}, {1, {}}}), 0.4);
    EXPECT_GT(both.rms(0.1, 0.2), kLevel * 1.1) << "without the flag both copies play";
}

TEST(EventSoundInfo, SpritesStartSoundsFromTheirOwnTimelines) {
    auto w = movie();
    defineTwoTones(w);
    swftest::TagList sprite;
    sprite.showFrame();
    swftest::startSound(sprite, 1);
    sprite.showFrame();
    sprite.showFrame();
    sprite.showFrame();
    sprite.end();
    w.defineSprite(2, sprite);
    w.showFrame();
    w.place2(swftest::Place::at(1, 2));  // frame 1: the sprite enters, its frame 1 at frame 2
    for (int f = 1; f < 10; ++f) w.showFrame();
    w.end();
    Render r(w.finish(), 1.0);
    EXPECT_NEAR(r.onset(2000), 0.2, 0.011);
    // The sprite loops over its 4 frames, starting the sound again every 0.4 s.
    EXPECT_NEAR(r.onset(2000, 0.45), 0.6, 0.011);
}

TEST(EventSoundControl, ScriptsStartStopAndHearTheEndOfASound) {
    enginetest::Playing p(movieWith({}));
    swf::SoundControl& sound = p.player.sound();
    std::vector<std::pair<int, uint16_t>> ended;
    sound.setCompletion([&](int h, uint16_t id) { ended.push_back({h, id}); });
    p.player.play();
    EXPECT_EQ(sound.startSound(7), 0) << "no such sound";
    EXPECT_TRUE(p.reports.has("sound 7")) << p.reports.all();
    const int h = sound.startSound(1);
    ASSERT_GT(h, 0);
    EXPECT_TRUE(sound.soundPlaying(1));
    p.frames(1);
    EXPECT_TRUE(ended.empty());
    p.frames(2);  // the 0.2 s sound has played out on the clock without an output
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], std::make_pair(h, uint16_t{1}));
    EXPECT_FALSE(sound.soundPlaying(1));
    sound.startSound(1);
    sound.stopSound(1);
    p.frames(3);
    EXPECT_EQ(ended.size(), 1u) << "a stopped copy does not complete";
}

TEST(EventSoundControl, VolumeAndPanScaleTheMix) {
    enginetest::Playing p(movieWith({{0, {}}}));
    p.player.sound().setVolume(50);
    p.player.sound().setPan(-100);  // left only
    auto out = swf::renderSound(p.player, p.clock, 0.2);
    double l = 0, r = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        l = std::max(l, std::abs(double(out[i])));
        r = std::max(r, std::abs(double(out[i + 1])));
    }
    EXPECT_NEAR(l, 5000, 60);
    EXPECT_EQ(r, 0);
}

TEST(Mixer, ClipsTheSumAndAppliesTheLevel) {
    swf::Mixer m;
    auto loud = std::make_shared<swf::Pcm>();
    loud->samples.assign(400, 30000);
    m.startEvent(1, loud, {});
    m.startEvent(1, loud, {});
    std::vector<int16_t> out(200);
    m.mix(out.data(), 50);
    EXPECT_EQ(out[0], 32767) << "two loud sounds clip, not wrap";
    m.setLevel(0.25, 0.5);
    m.mix(out.data(), 50);
    EXPECT_EQ(out[0], 15000);
    EXPECT_EQ(out[1], 30000);
    m.setPaused(true);
    m.mix(out.data(), 50);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(m.voices(), 2) << "paused voices wait";
}

}  // namespace

namespace {

// A coder pads its last block with silence; the sound lasts as long as its tag says, so a
// looped sound has no gap between its turns.
TEST(EventSoundInfo, LoopsJoinWithoutTheCodersPadding) {
    auto w = soundtest::movie();
    auto s = swftest::sine(441, 10000, 22050, 0.3);  // 6615 samples: ADPCM pads to 8192
    swftest::defineSound(w, 1, {1, 2, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::encode("adpcm_swf", s, 22050, 1));
    swftest::SoundInfoFields info;
    info.loops = 2;
    swftest::startSound(w, 1, info);
    for (int f = 0; f < 10; ++f) w.showFrame();
    w.end();
    soundtest::Render r(w.finish(), 0.8);
    EXPECT_GT(r.rms(0.29, 0.34), 10000 / std::sqrt(2.0) * 0.9) << "the second turn follows at once";
    EXPECT_LT(r.rms(0.61, 0.8), 1);
}

}  // namespace
