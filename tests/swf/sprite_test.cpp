#include "tests/swf/engine_fixture.h"

using namespace enginetest;
using swftest::Place;
namespace act = swftest::act;

namespace {

// A sprite (id 10) of `frames` frames moving a 10 px red square 10 px right each frame,
// placed at depth 1 of a root of `rootFrames` frames.
swftest::SwfWriter spriteMovie(int frames, int rootFrames, const Bytes& spriteStopAt = {},
                               int stopFrame = -1) {
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    swftest::TagList s;
    s.place2(Place::at(1, 1));
    for (int f = 0; f < frames; ++f) {
        if (f > 0) s.place2(Place::moveTo(1, swftest::translate(f * 200, 0)));
        if (f == stopFrame) s.doAction(spriteStopAt);
        s.showFrame();
    }
    s.end();
    w.defineSprite(10, s);
    Place p = Place::at(1, 10, swftest::translate(0, 400));
    p.name = "walker";
    w.place2(p);
    for (int f = 0; f < rootFrames; ++f) w.showFrame();
    w.end();
    return w;
}

int squareX(const QImage& img) {
    for (int x = 0; x < img.width(); ++x)
        if (near(img.pixelColor(x, 25), Qt::red)) return x;
    return -1;
}

TEST(Sprites, PlayOnTheirOwnAndLoopWhileTheRootStands) {
    Playing p(spriteMovie(4, 1).finish());
    EXPECT_EQ(squareX(p.render(100, 100)), 0);
    p.player.play();
    std::vector<int> xs;
    for (int i = 0; i < 5; ++i) {
        p.frames(1);
        xs.push_back(squareX(p.render(100, 100)));
    }
    EXPECT_EQ(xs, (std::vector<int>{10, 20, 30, 0, 10}));
    EXPECT_EQ(p.player.currentFrame(), 0);
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
}

TEST(Sprites, ControlStopFreezesSpritesToo) {
    Playing p(spriteMovie(4, 1).finish());
    p.player.play();
    p.frames(2);
    p.player.stop();
    p.frames(3);
    EXPECT_EQ(squareX(p.render(100, 100)), 20);
}

TEST(Sprites, ActionsInASpriteActOnTheSprite) {
    Playing p(spriteMovie(4, 6, act::stop(), 2).finish());
    p.player.play();
    p.frames(4);
    EXPECT_EQ(squareX(p.render(100, 100)), 20);  // the sprite stopped on its frame 2
    EXPECT_EQ(p.player.currentFrame(), 4);       // the root went on
    EXPECT_TRUE(p.player.playing());
}

TEST(Sprites, SetTargetSendsActionsToANamedSprite) {
    // A root action on frame 1 tells "walker" to go to its frame 3 and stop.
    swftest::SwfWriter r(6, swftest::pxRect(0, 0, 100, 100), 10);
    r.setBackground({255, 255, 255, 255});
    r.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    swftest::TagList s;
    s.place2(Place::at(1, 1));
    for (int f = 0; f < 4; ++f) {
        if (f > 0) s.place2(Place::moveTo(1, swftest::translate(f * 200, 0)));
        s.showFrame();
    }
    s.end();
    r.defineSprite(10, s);
    Place pl = Place::at(1, 10, swftest::translate(0, 400));
    pl.name = "walker";
    r.place2(pl);
    r.showFrame();
    r.doAction(
        act::join({act::setTarget("walker"), act::gotoFrame(3), act::stop(), act::setTarget("")}));
    r.showFrame();
    r.showFrame();
    r.end();
    Playing p(r.finish());
    p.player.play();
    p.frames(1);
    EXPECT_EQ(squareX(p.render(100, 100)), 30);
    p.frames(3);
    EXPECT_EQ(squareX(p.render(100, 100)), 30);
    EXPECT_TRUE(p.player.playing());
}

// Hostile nesting: a sprite that places itself, and sprites that double at every level.
TEST(Sprites, RecursionAndFanOutAreBounded) {
    {
        swftest::SwfWriter w(6, swftest::pxRect(0, 0, 10, 10), 10);
        swftest::TagList s;
        s.place2(Place::at(1, 5));
        s.showFrame();
        s.end();
        w.defineSprite(5, s);
        w.place2(Place::at(1, 5));
        w.showFrame();
        w.end();
        Playing p(w.finish());
        p.player.play();
        p.frames(2);
        p.render(10, 10);
        EXPECT_TRUE(p.reports.has("nested deeper")) << p.reports.all();
    }
    {
        swftest::SwfWriter w(6, swftest::pxRect(0, 0, 10, 10), 10);
        w.defineRect(1, swftest::pxRect(0, 0, 1, 1), {0, 0, 0, 255});
        for (int level = 0; level < 30; ++level) {
            swftest::TagList s;
            s.place2(Place::at(1, static_cast<uint16_t>(level == 0 ? 1 : 100 + level - 1)));
            s.place2(Place::at(2, static_cast<uint16_t>(level == 0 ? 1 : 100 + level - 1)));
            s.showFrame();
            s.end();
            w.defineSprite(static_cast<uint16_t>(100 + level), s);
        }
        w.place2(Place::at(1, 129));
        w.showFrame();
        w.end();
        Playing p(w.finish());
        p.frames(1);
        p.render(10, 10);
        EXPECT_TRUE(p.reports.has("objects on the stage")) << p.reports.all();
    }
    {
        // Each level places the next one four times at one depth, each replacing the one
        // before: few objects live at once, but the trees are rebuilt 4^20 times over.
        swftest::SwfWriter w(6, swftest::pxRect(0, 0, 10, 10), 10);
        w.defineRect(1, swftest::pxRect(0, 0, 1, 1), {0, 0, 0, 255});
        for (int level = 0; level < 20; ++level) {
            swftest::TagList s;
            for (int copy = 0; copy < 4; ++copy)
                s.place2(Place::at(1, static_cast<uint16_t>(level == 0 ? 1 : 100 + level - 1)));
            s.showFrame();
            s.end();
            w.defineSprite(static_cast<uint16_t>(100 + level), s);
        }
        w.place2(Place::at(1, 119));
        w.showFrame();
        w.end();
        Playing p(w.finish());
        p.frames(1);
        p.render(10, 10);
        EXPECT_TRUE(p.reports.has("more objects in one step")) << p.reports.all();
    }
}

TEST(Sprites, PlacingAnUndefinedCharacterIsReportedOnce) {
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 10, 10), 10);
    w.place2(Place::at(1, 777));
    w.place2(Place::at(2, 778));
    w.showFrame();
    w.end();
    Playing p(w.finish());
    p.render(10, 10);
    EXPECT_EQ(p.reports.lines->size(), 1u) << p.reports.all();
    EXPECT_TRUE(p.reports.has("character 777"));
}

// A button shows its up state only.
TEST(Sprites, ButtonsShowTheirUpState) {
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 20, 20), {255, 0, 0, 255});
    w.defineRect(2, swftest::pxRect(0, 0, 20, 20), {0, 0, 255, 255});
    w.defineButton2(3, {{1, 1, 1, swftest::translate(200, 200)},
                        {2 | 4 | 8, 2, 2, swftest::translate(600, 200)}});
    w.place2(Place::at(1, 3));
    w.showFrame();
    w.end();
    Playing p(w.finish());
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 20, 20, Qt::red);
    EXPECT_PIXEL(img, 40, 20, Qt::white);
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
}

}  // namespace
