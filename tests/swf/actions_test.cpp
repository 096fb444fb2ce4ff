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
        {"computed frame is skipped",
         act::join({act::pushNumber(8), act::raw(0x0a), act::gotoFrame2(false)}), 2, true},
        {"stop then play", act::join({act::stop(), act::play()}), 2, true},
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

TEST(Actions, ParserSkipsFunctionBodiesAndStopsAtCutRecords) {
    // DefineFunction "f"() { stop } then play: the stop inside is never run.
    swftest::BitWriter fn;
    fn.string("f");
    fn.u16(0);
    fn.u16(1);  // body size: one stop action
    Bytes actions = act::join({act::raw(0x9b, fn.data()), act::stop(), act::play()});
    std::string error;
    auto list = swf::parseActions(actions, &error);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].op, swf::Action::Op::Other);
    EXPECT_EQ((*list)[1].op, swf::Action::Op::Play);
    EXPECT_TRUE(error.empty());

    Bytes cut = act::gotoLabel("somewhere");
    cut.resize(cut.size() - 4);
    list = swf::parseActions(cut, &error);
    EXPECT_TRUE(list->empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
