// The script machine: the cost of a frame of script. BM_ScriptLoop steps frames whose script
// is a loop of simple actions (variable reads and writes, additions, comparisons, jumps);
// BM_NativeLoop does the same arithmetic in C++ through a table of named variables, the floor
// any interpreter of named variables stands on. BM_AttachRemove attaches 1000 clips from a
// script and removes them again; BM_PlaceRemove has frames place and remove 1000 clips, the
// same display list work without a script.
#include <string>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "swf/player.h"
#include "tests/swfwriter/actasm.h"
#include "tests/swfwriter/swfwriter.h"

using namespace swftest;

namespace {

constexpr int kIterations = 45000;  // 10 actions each: within one step's work
constexpr int kActionsPerIteration = 10;
constexpr int kClips = 1000;

// i = 0; s = 0; do { s = s + i; i = i + 1 } while (i < kIterations)
Asm loop() {
    return code()
        .set("i", 0)
        .set("s", 0)
        .label("top")
        .push({"s", "s"})
        .op(0x1c)
        .push({"i"})
        .op(0x1c)
        .op(0x47)
        .op(0x1d)
        .push({"i", "i"})
        .op(0x1c)
        .op(0x50)
        .op(0x1d)
        .push({"i"})
        .op(0x1c)
        .push({kIterations})
        .op(0x48)
        .ifTrue("top");
}

// Two frames running the same script, so every step runs it once.
Bytes movieOf(const Asm& script, const std::function<void(SwfWriter&)>& defs = {}) {
    SwfWriter w(8, pxRect(0, 0, 100, 100), 1000);
    if (defs) defs(w);
    for (int f = 0; f < 2; ++f) {
        w.doAction(script.bytes());
        w.showFrame();
    }
    w.end();
    return w.finish();
}

void stepFrames(benchmark::State& state, const Bytes& movie) {
    swf::ManualClock clock;
    swf::Player player(&clock, [](const std::string&) {});
    player.setMovieData(movie, "bench.swf");
    player.waitUntilLoaded();
    player.play();
    for (auto _ : state) {
        clock.advance(1);
        player.tick();
    }
}

void BM_ScriptLoop(benchmark::State& state) {
    stepFrames(state, movieOf(loop()));
    state.SetItemsProcessed(state.iterations() * kIterations * kActionsPerIteration);
}

void BM_NativeLoop(benchmark::State& state) {
    std::unordered_map<std::string, double> vars;
    for (auto _ : state) {
        vars["i"] = 0;
        vars["s"] = 0;
        do {
            vars["s"] = vars["s"] + vars["i"];
            vars["i"] = vars["i"] + 1;
        } while (vars["i"] < kIterations);
        benchmark::DoNotOptimize(vars["s"]);
    }
    state.SetItemsProcessed(state.iterations() * kIterations * kActionsPerIteration);
}

void defineSquare(SwfWriter& w) {
    w.defineRect(1, pxRect(0, 0, 4, 4), {255, 0, 0, 255});
    TagList s;
    s.place2(Place::at(1, 1));
    s.showFrame();
    s.end();
    w.defineSprite(2, s);
    BitWriter exports;
    exports.u16(1);
    exports.u16(2);
    exports.string("square");
    w.tag(56, exports.data());
}

// for (i = 0; i < kClips; i++) attachMovie("square", "c" + i, i);
// for (i = 0; i < kClips; i++) this["c" + i].removeMovieClip();
Asm attachRemove() {
    Asm name = code().push({"c"}).push({"i"}).op(0x1c).op(0x47);
    Asm attach = code().push({"i"}).op(0x1c).append(name).push({"square", 3, "this"}).op(0x1c);
    return code()
        .set("i", 0)
        .label("attach")
        .append(attach)
        .push({"attachMovie"})
        .op(0x52)
        .op(0x17)
        .push({"i", "i"})
        .op(0x1c)
        .op(0x50)
        .op(0x1d)
        .push({"i"})
        .op(0x1c)
        .push({kClips})
        .op(0x48)
        .ifTrue("attach")
        .set("i", 0)
        .label("remove")
        .push({0, "this"})
        .op(0x1c)
        .append(name)
        .op(0x4e)
        .push({"removeMovieClip"})
        .op(0x52)
        .op(0x17)
        .push({"i", "i"})
        .op(0x1c)
        .op(0x50)
        .op(0x1d)
        .push({"i"})
        .op(0x1c)
        .push({kClips})
        .op(0x48)
        .ifTrue("remove");
}

void BM_AttachRemove(benchmark::State& state) {
    stepFrames(state, movieOf(attachRemove(), defineSquare));
    state.SetItemsProcessed(state.iterations() * kClips);
}

void BM_PlaceRemove(benchmark::State& state) {
    SwfWriter w(8, pxRect(0, 0, 100, 100), 1000);
    defineSquare(w);
    for (int d = 1; d <= kClips; ++d) w.place2(Place::at(static_cast<uint16_t>(d), 2));
    w.showFrame();
    for (int d = 1; d <= kClips; ++d) w.remove2(static_cast<uint16_t>(d));
    w.showFrame();
    w.end();
    stepFrames(state, w.finish());
    state.SetItemsProcessed(state.iterations() * kClips / 2);
}

}  // namespace

BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttachRemove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceRemove)->Unit(benchmark::kMillisecond);
