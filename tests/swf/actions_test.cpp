#include "swf/actions.h"

#include "tests/swf/engine_fixture.h"

using namespace enginetest;
using swftest::Place;
namespace act = swftest::act;

namespace {

// Ten frames, label "five" on frame 5, and the given actions on frame `at`.
Bytes withActions(int at, const Bytes& actions, int frames = 10) {
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 100, 100), 10);
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    w.place2(Place::at(1, 1));
    for (int f = 0; f < frames; ++f) {
        if (f == 5) w.frameLabel("Five");
        if (f == at) w.doAction(actions);
        w.showFrame();
    }
    w.end();
    return w.finish();
}

struct JumpCase {
    const char* name;
    Bytes actions;
    int frame;     // where the movie is after the step into frame 2
    bool playing;  // and whether it plays on
};

TEST(Actions, TimelineControlFromFrameActions) {
    JumpCase cases[] = {
        {"stop", act::stop(), 2, false},
        {"goto frame", act::gotoFrame(7), 7, true},
        {"goto frame beyond the end", act::gotoFrame(500), 9, true},
        {"goto label, any case", act::gotoLabel("FIVE"), 5, true},
        {"goto unknown label", act::gotoLabel("nowhere"), 2, true},
        {"next frame stops", act::nextFrame(), 3, false},
        {"previous frame stops", act::prevFrame(), 1, false},
        {"goto and stop, number from 1", act::join({act::pushNumber(8), act::gotoFrame2(false)}), 7,
         false},
        {"goto and play a label", act::join({act::pushString("five"), act::gotoFrame2(true)}), 5,
         true},
        {"goto a number given as text", act::join({act::pushString("4"), act::gotoFrame2(false)}),
         3, false},
        {"computed frame",
         act::join(
             {act::pushNumber(5), act::pushNumber(3), act::raw(0x0a), act::gotoFrame2(false)}),
         7, false},
        {"frame that is not a number is skipped",
         act::join(
             {act::pushString("x"), act::pushNumber(1), act::raw(0x0d), act::gotoFrame2(false)}),
         2, true},
        {"stop then play", act::join({act::stop(), act::play()}), 2, true},
        {"_root.gotoAndStop(label)",
         act::callClipMethod("_root", "gotoAndStop", {act::pushString("five")}), 5, false},
        {"this.gotoAndPlay(number)",
         act::callClipMethod("this", "gotoAndPlay", {act::pushNumber(9)}), 8, true},
        {"_root.stop()", act::callClipMethod("_root", "stop"), 2, false},
        {"unknown method", act::callClipMethod("_root", "fooBar", {act::pushNumber(9)}), 2, true},
        {"method of an unknown object", act::callClipMethod("nobody", "stop"), 2, true},
        {"gotoAndStop(_currentframe + 2)",
         act::join({act::pushString("_currentframe"), act::getVariable(), act::pushNumber(2),
                    act::add2(), act::pushNumber(1), act::pushString("gotoAndStop"),
                    act::callFunction(), act::pop()}),
         4, false},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Playing p(withActions(2, c.actions));
        p.player.play();
        p.frames(2);
        EXPECT_EQ(p.player.currentFrame(), c.frame);
        EXPECT_EQ(p.player.playing(), c.playing);
    }
}

TEST(Actions, ConstantPoolValuesReachGotoFrame2) {
    swftest::BitWriter pool;
    pool.u16(2);
    pool.string("zero");
    pool.string("five");
    swftest::BitWriter push;
    push.u8(8);  // constant8
    push.u8(1);
    Bytes actions = act::join(
        {act::raw(0x88, pool.data()), act::raw(0x96, push.data()), act::gotoFrame2(false)});
    Playing p(withActions(1, actions));
    p.player.play();
    p.frames(1);
    EXPECT_EQ(p.player.currentFrame(), 5);
    EXPECT_FALSE(p.player.playing());
}

// Two frames that send each other back and forth for ever are cut off, once reported.
TEST(Actions, EndlessJumpsAreCutOff) {
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 10, 10), 10);
    w.doAction(act::gotoFrame(1));
    w.showFrame();
    w.doAction(act::gotoFrame(0));
    w.showFrame();
    w.end();
    Playing p(w.finish());
    p.player.play();
    p.frames(3);
    EXPECT_EQ(p.reports.lines->size(), 1u) << p.reports.all();
    EXPECT_TRUE(p.reports.has("cut off"));
}

TEST(Actions, OneLongBlockOfJumpsAcrossALongTimelineIsCutOff) {
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 10, 10), 10);
    w.defineRect(1, swftest::pxRect(0, 0, 1, 1), {0, 0, 0, 255});
    Bytes jumps;
    for (int i = 0; i < 20000; ++i) {
        Bytes a = act::gotoFrame(i % 2 ? 0 : 199);
        jumps.insert(jumps.end(), a.begin(), a.end());
    }
    w.doAction(jumps);
    for (int f = 0; f < 200; ++f) {
        for (uint16_t d = 1; d <= 20; ++d) w.place2(Place::at(d, 1));
        w.showFrame();
    }
    w.end();
    Playing p(w.finish());
    p.player.play();
    p.frames(1);
    EXPECT_TRUE(p.reports.has("cut off")) << p.reports.all();
}

TEST(Actions, ScanCountsEveryRecordAndStopsAtCutRecords) {
    // DefineFunction "f"() { stop } then play: the body is counted with the rest.
    swftest::BitWriter fn;
    fn.string("f");
    fn.u16(0);
    fn.u16(1);  // body size: one stop action
    Bytes actions = act::join({act::raw(0x9b, fn.data()), act::stop(), act::play()});
    std::string error;
    swf::ActionCounts counts{};
    auto block = swf::scanActions(actions, 6, &counts, &error);
    EXPECT_EQ(counts[0x9b], 1u);
    EXPECT_EQ(counts[0x07], 1u);
    EXPECT_EQ(counts[0x06], 1u);
    EXPECT_EQ(block->bytes.size(), actions.size());
    EXPECT_TRUE(error.empty());

    Bytes cut = act::join({act::play(), act::gotoLabel("somewhere")});
    cut.resize(cut.size() - 4);
    block = swf::scanActions(cut, 6, nullptr, &error);
    EXPECT_EQ(block->bytes.size(), 1u);  // the play before the cut record
    EXPECT_FALSE(error.empty());
}

// A sprite whose first frame sends the root back to a frame without the sprite, then goes on
// acting on itself: the rest of its block runs on a timeline no longer on the stage, harmlessly.
TEST(Actions, BlockGoesOnAfterItsOwnSpriteIsRemoved) {
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 10, 10), 10);
    swftest::TagList s;
    s.doAction(act::join({act::callClipMethod("_root", "gotoAndStop", {act::pushNumber(1)}),
                          act::callClipMethod("this", "gotoAndPlay", {act::pushNumber(2)}),
                          act::callClipMethod("_parent", "play"), act::stop()}));
    s.showFrame();
    s.showFrame();
    s.end();
    w.defineSprite(5, s);
    w.showFrame();
    w.place2(Place::at(1, 5));
    w.showFrame();
    w.showFrame();
    w.end();
    Playing p(w.finish());
    p.player.play();
    p.frames(1);
    EXPECT_EQ(p.player.currentFrame(), 0);
    // The root the sprite was taken off is still its parent, and plays on.
    EXPECT_TRUE(p.player.playing());
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
}

}  // namespace
