#include <gtest/gtest.h>

#include "tests/swf/avm1_fixture.h"
#include "tests/swf/sound_fixture.h"

// The script Sound class: exported sounds started, stopped and shaped by scripts, for the
// whole movie or for one clip, and the call when a copy has played to its end.
namespace {

using namespace avm1test;
using soundtest::kRate;
using soundtest::Render;

const double kLevel = 10000 / std::sqrt(2.0);  // RMS of a sine at peak 10000

// sound.method(args) as a statement.
Asm call(const char* sound, const char* method, std::initializer_list<Asm> args = {}) {
    return code().callMethod(code().get(sound), method, args).op(0x17);
}

// s = new Sound(target); s.attachSound(name)
Asm attach(const char* var, const char* name, const Asm& target = {}) {
    Asm make =
        target.bytes().empty() ? code().newObject("Sound") : code().newObject("Sound", {target});
    return code().set(var, make).append(call(var, "attachSound", {str(name)}));
}

// A 10 fps movie of 30 frames. Sound 1 ("tone"): 0.1 s of 440 Hz, then 0.1 s of 880 Hz,
// mono. Sound 2 ("left"): 0.3 s of 440 Hz in the left channel, silence in the right.
// Sprite 3, placed as "mc" at depth 1, starts sound 1 from its first frame when `tagSound`
// and has a child sprite 4 ("inner"); the script runs in the root's first frame.
Bytes movie(const Asm& script, bool tagSound = false) {
    auto w = soundtest::movie();
    auto s = swftest::sine(440, 10000, kRate, 0.1);
    auto hi = swftest::sine(880, 10000, kRate, 0.1);
    s.insert(s.end(), hi.begin(), hi.end());
    swftest::defineSound(w, 1, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
    std::vector<int16_t> stereo;
    for (int16_t v : swftest::sine(440, 10000, kRate, 0.3)) stereo.insert(stereo.end(), {v, 0});
    swftest::defineSound(w, 2, {3, 3, true, true}, static_cast<uint32_t>(stereo.size() / 2),
                         swftest::pcm16(stereo));
    swftest::TagList inner;
    inner.showFrame();
    inner.end();
    w.defineSprite(4, inner);
    swftest::TagList sprite;
    auto innerAt = Place::at(1, 4);
    innerAt.name = "inner";
    sprite.place2(innerAt);
    if (tagSound) swftest::startSound(sprite, 1);
    for (int f = 0; f < 40; ++f) sprite.showFrame();
    sprite.end();
    w.defineSprite(3, sprite);
    swftest::BitWriter exports;
    exports.u16(2);
    exports.u16(1);
    exports.string("tone");
    exports.u16(2);
    exports.string("left");
    w.tag(56, exports.data());
    auto mc = Place::at(1, 3);
    mc.name = "mc";
    w.place2(mc);
    w.doAction(script.bytes());
    w.showFrame();
    for (int f = 1; f < 30; ++f) w.showFrame();
    w.end();
    return w.finish();
}

// The movie's sound and script variables, as heard from its start.
struct Heard {
    Playing p;
    Render r;
    Heard(const Asm& script, double seconds, bool tagSound = false)
        : p(movie(script, tagSound)), r(p, seconds) {}
    std::string var(const char* name) {
        auto v = p.player.scriptVariable(name);
        return v ? *v : "(undefined)";
    }
};

TEST(ScriptSound, StartPlaysTheExportedSoundFromItsOffsetThatManyTimes) {
    Heard h(code()
                .append(attach("s", "tone"))
                .append(call("s", "start", {num(0.1), num(2)}))
                .set("d", code().get("s").getMember("duration")),
            0.5);
    EXPECT_TRUE(h.r.reports.lines->empty()) << h.r.reports.all();
    EXPECT_NEAR(h.r.frequency(0.005, 0.095), 880, 9) << "from 0.1 s in";
    EXPECT_NEAR(h.r.frequency(0.105, 0.195), 880, 9) << "the second time from the offset too";
    EXPECT_LT(h.r.rms(0.21, 0.5), 1);
    EXPECT_EQ(h.var("d"), "200");
}

TEST(ScriptSound, WithoutArgumentsItPlaysOnceFromTheStart) {
    Heard h(code().append(attach("s", "tone")).append(call("s", "start")), 0.4);
    EXPECT_NEAR(h.r.frequency(0.005, 0.095), 440, 5);
    EXPECT_NEAR(h.r.frequency(0.105, 0.195), 880, 9);
    EXPECT_LT(h.r.rms(0.21, 0.4), 1);
}

// The whole movie's transform on sound 2 (left channel only): what each speaker hears.
struct TransformCase {
    const char* name;
    Asm settings;  // on Sound object `g`, made without a target
    double left, right;
    const char* reads;  // an expression on g, and what it gives
    const char* want;
};

TEST(ScriptSound, VolumePanAndTransformOfTheWholeMovie) {
    auto transform = [](std::initializer_list<std::pair<const char*, Asm>> parts) {
        return call("g", "setTransform", {object(parts)});
    };
    const TransformCase cases[] = {
        {"as recorded", code(), 1, 0, "getVolume", "100"},
        {"half volume", call("g", "setVolume", {num(50)}), 0.5, 0, "getVolume", "50"},
        {"pan right takes the left down", call("g", "setPan", {num(75)}), 0.25, 0, "getPan", "75"},
        {"pan left keeps it", call("g", "setPan", {num(-100)}), 1, 0, "getPan", "-100"},
        {"left input into the right speaker", transform({{"ll", num(0)}, {"rl", num(100)}}), 0, 1,
         "getTransform.rl", "100"},
        {"right input into the left speaker", transform({{"ll", num(0)}, {"lr", num(100)}}), 0, 0,
         "getTransform.lr", "100"},
        {"volume on top of the transform",
         code().append(transform({{"rl", num(50)}})).append(call("g", "setVolume", {num(50)})), 0.5,
         0.25, "getTransform.ll", "100"},
        {"not a number changes nothing", call("g", "setVolume", {str("loud")}), 1, 0, "getVolume",
         "100"},
    };
    for (const TransformCase& c : cases) {
        std::string expr = c.reads;
        const auto dot = expr.find('.');
        Asm read = code().callMethod(code().get("g"), expr.substr(0, dot), {});
        if (dot != std::string::npos) read.getMember(expr.substr(dot + 1));
        Heard h(code()
                    .set("g", code().newObject("Sound"))
                    .append(c.settings)
                    .append(attach("s", "left"))
                    .append(call("s", "start"))
                    .set("r", read),
                0.3);
        EXPECT_NEAR(h.r.rms(0.0, 0.25, 0), kLevel * c.left, kLevel * 0.02) << c.name;
        EXPECT_NEAR(h.r.rms(0.0, 0.25, 1), kLevel * c.right, kLevel * 0.02) << c.name;
        EXPECT_EQ(h.var("r"), c.want) << c.name;
    }
}

// RMS of the left channel less the right: the part of the sound only the left one has.
double leftOnly(const Render& r, double from, double to) {
    const int64_t a = std::llround(from * kRate), b = std::llround(to * kRate);
    double sum = 0;
    for (int64_t i = a; i < b; ++i) {
        const double d = double(r.at(i, 0)) - r.at(i, 1);
        sum += d * d;
    }
    return std::sqrt(sum / double(b - a));
}

// A clip's Sound sets the level of what the clip and the clips inside it play: its frames'
// sounds and those its Sound objects start, times the clips' above; a sound of the whole
// movie's Sound keeps its level. The clips' sounds are mono, the movie's is left only.
TEST(ScriptSound, AClipsVolumeAppliesToItsSoundsAndThoseInside) {
    struct Case {
        double root, clip;  // volumes
        double first, later;
    } cases[] = {{100, 50, 1.0, 0.5}, {50, 50, 0.5, 0.25}, {100, 100, 2.0, 1.0}};
    for (const Case& c : cases) {
        Heard h(code()
                    .append(attach("inner", "tone", code().get("mc").getMember("inner")))
                    .append(call("inner", "start", {num(0), num(10)}))
                    .append(attach("whole", "left"))
                    .append(call("whole", "start", {num(0), num(10)}))
                    .append(attach("mine", "left", code().get("mc")))
                    .append(call("mine", "setVolume", {num(c.clip)}))
                    .append(attach("top", "left", code().get("_root")))
                    .append(call("top", "setVolume", {num(c.root)}))
                    .set("v", code().callMethod(code().newObject("Sound", {code().get("mc")}),
                                                "getVolume", {})),
                1.0, true);
        // Right: the frame's tone and the inner clip's, in phase, for 0.2 s; then the inner
        // clip's alone.
        EXPECT_NEAR(h.r.rms(0.02, 0.18, 1), kLevel * c.first, kLevel * 0.03) << c.root << c.clip;
        EXPECT_NEAR(h.r.rms(0.22, 0.9, 1), kLevel * c.later, kLevel * 0.03) << c.root << c.clip;
        EXPECT_NEAR(leftOnly(h.r, 0.02, 0.9), kLevel, kLevel * 0.03) << c.root << c.clip;
        EXPECT_EQ(h.var("v"), std::to_string(int(c.clip)))
            << "every Sound of a clip sees its volume";
    }
}

TEST(ScriptSound, StopEndsTheSoundsOfItsClipOrOfTheWholeMovie) {
    auto both = [](const Asm& stop) {
        return code()
            .append(attach("a", "tone", code().get("mc")))
            .append(call("a", "start", {num(0), num(20)}))
            .append(attach("b", "left"))
            .append(call("b", "start", {num(0), num(20)}))
            .append(stop);
    };
    Heard clip(both(call("a", "stop")), 0.3);
    EXPECT_LT(clip.r.rms(0.0, 0.3, 1), 1) << "the clip's sound is stopped";
    EXPECT_GT(clip.r.rms(0.0, 0.3, 0), kLevel * 0.9) << "the movie's own plays on";
    Heard named(both(call("b", "stop", {str("tone")})), 0.3);
    EXPECT_LT(named.r.rms(0.0, 0.3, 1), 1) << "stop(\"tone\") on the movie's Sound";
    EXPECT_GT(named.r.rms(0.0, 0.3, 0), kLevel * 0.9);
    Heard all(both(call("b", "stop")), 0.3);
    EXPECT_LT(all.r.rms(0.0, 0.3, 0), 1);
    Heard action(both(code().op(0x09)), 0.3);  // stopAllSounds()
    EXPECT_LT(action.r.rms(0.0, 0.3, 0), 1);
}

// onSoundComplete runs in the frame step after the copy ended, `this` being the Sound; a
// stopped copy never completes.
TEST(ScriptSound, OnSoundCompleteFollowsTheEndOfTheCopy) {
    Asm handler = code()
                      .set("done", binary(code().get("done"), num(1), 0x47))
                      .set("pos", code().get("this").getMember("position"))
                      .set("when", code().call("getTimer"));
    Heard h(code()
                .set("done", num(0))
                .append(attach("s", "tone"))
                .append(code().setMember(code().get("s"), "onSoundComplete", fn({}, handler)))
                .append(call("s", "start", {num(0), num(2)}))
                .append(attach("t", "tone", code().get("mc")))
                .append(code().setMember(code().get("t"), "onSoundComplete", fn({}, handler)))
                .append(call("t", "start"))
                .append(call("t", "stop"))
                .append(call("s", "start", {num(0), num(2)})),
            1.0);
    EXPECT_TRUE(h.r.reports.lines->empty()) << h.r.reports.all();
    EXPECT_EQ(h.var("done"), "2") << "each of s's two copies, none of t's";
    EXPECT_EQ(h.var("pos"), "200") << "at its end";
    const double when = std::stod(h.var("when"));
    EXPECT_GE(when, 400);
    EXPECT_LE(when, 520) << "within a frame of the end";

    // Music kept going the usual way: the handler starts the sound again.
    Heard again(
        code()
            .set("n", num(0))
            .append(attach("m", "tone"))
            .append(code().setMember(code().get("m"), "onSoundComplete",
                                     fn({}, code()
                                                .set("n", binary(code().get("n"), num(1), 0x47))
                                                .append(call("this", "start")))))
            .append(call("m", "start")),
        1.0);
    EXPECT_EQ(again.var("n"), "5") << "ended at 0.2, 0.4, 0.6, 0.8 and 1.0 s";
    for (double at : {0.25, 0.45, 0.65, 0.85})
        EXPECT_NEAR(again.r.frequency(at, at + 0.04), 440, 10) << at;
}

// A movie standing still steps on while a Sound waits to call onSoundComplete, and sleeps
// again once it has; a sound nobody waits for keeps nothing awake.
TEST(ScriptSound, AWaitingHandlerWantsFramesUntilTheEnd) {
    auto oneFrame = [](bool handler) {
        auto w = soundtest::movie();
        auto s = swftest::sine(440, 10000, kRate, 0.2);
        swftest::defineSound(w, 1, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                             swftest::pcm16(s));
        swftest::BitWriter exports;
        exports.u16(1);
        exports.u16(1);
        exports.string("tone");
        w.tag(56, exports.data());
        Asm script = code().set("done", num(0)).append(attach("s", "tone"));
        if (handler)
            script.append(code().setMember(code().get("s"), "onSoundComplete",
                                           fn({}, code().set("done", num(1)))));
        w.doAction(script.append(call("s", "start")).bytes());
        w.showFrame();
        w.end();
        return w.finish();
    };
    for (bool handler : {true, false}) {
        SCOPED_TRACE(handler ? "handler" : "none");
        Playing p(oneFrame(handler));
        p.player.play();
        EXPECT_EQ(p.player.nextFrameInMs() >= 0, handler);
        p.frames(3);  // 0.3 s: the 0.2 s sound has ended on the clock
        EXPECT_EQ(p.player.scriptVariable("done").value_or(""), handler ? "1" : "0");
        EXPECT_EQ(p.player.nextFrameInMs(), -1);
    }
}

TEST(ScriptSound, PositionIsWhereTheCopyIsHeard) {
    Playing p(movie(code().append(attach("s", "tone")).append(call("s", "start"))));
    auto& mixer = *p.player.mixer();
    mixer.setAttached(true);
    p.player.play();
    p.player.tick();
    std::vector<int16_t> out(2 * 4410);
    mixer.mix(out.data(), 4410);
    auto position = [&] { return p.player.scriptVariable("s.position").value_or("(undefined)"); };
    mixer.setOutputDelay(2205);
    EXPECT_EQ(position(), "50") << "less what the output holds";
    mixer.setOutputDelay(0);
    EXPECT_EQ(position(), "100");
    p.player.sound().stopAllSounds();
    EXPECT_EQ(position(), "100") << "kept where it stopped";
}

TEST(ScriptSound, WhatCannotBePlayedSaysSoOnce) {
    Heard h(code()
                .append(attach("s", "nothing"))
                .append(call("s", "start"))
                .append(attach("u", "nothing"))
                .append(call("s", "loadSound", {str("music.mp3"), val(true)}))
                .set("d", code().get("s").getMember("duration"))
                // What a Sound keeps for itself, overwritten by a script.
                .append(attach("t", "tone"))
                .append(code().setMember(code().get("t"), "__sound", num(3e9)))
                .append(call("t", "start"))
                .append(code().setMember(code().get("t"), "__handle", num(-1e300)))
                .set("p", code().get("t").getMember("position")),
            0.2);
    EXPECT_LT(h.r.rms(0, 0.2), 1);
    EXPECT_EQ(h.var("d"), "(undefined)");
    EXPECT_EQ(h.var("p"), "(undefined)");
    ASSERT_EQ(h.r.reports.lines->size(), 2u) << h.r.reports.all();
    EXPECT_TRUE(h.r.reports.has("\"nothing\", which the movie does not export"));
    EXPECT_TRUE(h.r.reports.has("load sound \"music.mp3\"; the player opens nothing"));
}

}  // namespace
