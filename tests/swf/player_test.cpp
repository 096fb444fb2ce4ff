#include "swf/player.h"

#include <sys/stat.h>
#include <QTemporaryDir>

#include "tests/swf/engine_fixture.h"

using namespace enginetest;
using swftest::Place;

namespace {

Bytes stopsOnLast(int frames) {
    swftest::SwfWriter s(8, swftest::pxRect(0, 0, 100, 100), 10);
    s.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    s.place2(Place::at(1, 1));
    for (int f = 0; f < frames; ++f) {
        if (f == frames - 1) s.doAction(swftest::act::stop());
        s.showFrame();
    }
    s.end();
    return s.finish();
}

TEST(Player, LoadsStoppedAtFrameZeroUntilPlay) {
    Playing p(movingRect(5).finish());
    EXPECT_EQ(p.player.totalFrames(), 5);
    EXPECT_EQ(p.player.percentLoaded(), 100);
    EXPECT_FALSE(p.player.playing());
    p.frames(3);
    EXPECT_EQ(p.player.currentFrame(), 0);
    p.player.play();
    EXPECT_TRUE(p.player.playing());
    p.frames(3);
    EXPECT_EQ(p.player.currentFrame(), 3);
}

TEST(Player, FramesFollowTheClockAtTheMovieRate) {
    Playing p(movingRect(20).finish());  // 10 fps
    p.player.play();
    p.clock.advance(99);
    p.player.tick();
    EXPECT_EQ(p.player.currentFrame(), 0);
    p.clock.advance(1);
    p.player.tick();
    EXPECT_EQ(p.player.currentFrame(), 1);
    p.player.advance(250);  // 2.5 frames: the half carries over
    EXPECT_EQ(p.player.currentFrame(), 3);
    p.player.advance(50);
    EXPECT_EQ(p.player.currentFrame(), 4);
    // A long stall does not race through the movie.
    p.player.advance(60000);
    EXPECT_LE(p.player.currentFrame(), 4 + 8);
}

TEST(Player, LoopsAfterTheLastFrameAndKeepsPlaying) {
    Playing p(movingRect(4).finish());
    p.player.play();
    p.frames(3);
    EXPECT_EQ(p.player.currentFrame(), 3);
    p.frames(1);
    EXPECT_EQ(p.player.currentFrame(), 0);
    EXPECT_TRUE(p.player.playing());
    p.player.setLoop(false);
    p.frames(5);
    EXPECT_EQ(p.player.currentFrame(), 3);
    EXPECT_FALSE(p.player.playing());
}

TEST(Player, StopActionOnTheLastFrameStopsThere) {
    Playing p(stopsOnLast(6));
    p.player.play();
    p.frames(10);
    EXPECT_EQ(p.player.currentFrame(), 5);
    EXPECT_FALSE(p.player.playing());
    p.player.play();  // resuming from the last frame loops
    p.frames(1);
    EXPECT_EQ(p.player.currentFrame(), 0);
    EXPECT_TRUE(p.player.playing());
}

TEST(Player, GotoFrameClampsAndLeavesPlayStateAlone) {
    struct Case {
        int to, shown;
    } cases[] = {{2, 2}, {0, 0}, {-1, 0}, {-100, 0}, {9, 9}, {10, 9}, {100000, 9}};
    for (bool playing : {false, true}) {
        Playing p(movingRect(10).finish());
        if (playing) p.player.play();
        for (auto c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "goto " << c.to << (playing ? " playing" : " stopped"));
            p.player.gotoFrame(c.to);
            EXPECT_EQ(p.player.currentFrame(), c.shown);
            EXPECT_EQ(p.player.playing(), playing);
        }
    }
}

// Going back rebuilds the display list as the frames define it.
TEST(Player, GotoBackRebuildsTheFrame) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    w.defineRect(2, swftest::pxRect(50, 0, 10, 10), {0, 0, 255, 255});
    w.place2(Place::at(1, 1));
    w.showFrame();
    w.place2(Place::at(2, 2));
    w.remove2(1);
    w.showFrame();
    w.showFrame();
    Playing p(w.finish());
    p.player.gotoFrame(2);
    QImage late = p.render(100, 100);
    EXPECT_PIXEL(late, 5, 5, Qt::white);
    EXPECT_PIXEL(late, 55, 5, Qt::blue);
    p.player.gotoFrame(0);
    QImage early = p.render(100, 100);
    EXPECT_PIXEL(early, 5, 5, Qt::red);
    EXPECT_PIXEL(early, 55, 5, Qt::white);
}

TEST(Player, BlankPathUnloadsAndShowsTheControlBackground) {
    Playing p(movingRect(3).finish());
    p.player.play();
    p.player.gotoFrame(-1);
    p.player.stop();
    p.player.setBackgroundColor(0);
    p.player.setMovie(" ");
    EXPECT_FALSE(p.player.hasMovie());
    EXPECT_EQ(p.player.totalFrames(), 0);
    EXPECT_EQ(p.player.currentFrame(), 0);
    EXPECT_EQ(p.player.percentLoaded(), 0);
    EXPECT_FALSE(p.player.playing());
    QImage img = p.render(20, 20);
    EXPECT_PIXEL(img, 10, 10, Qt::black);
    p.player.setBackgroundColor(0x0000ff);  // 0x00BBGGRR: red
    EXPECT_PIXEL(p.render(20, 20), 10, 10, Qt::red);
}

TEST(Player, LoadsAFileOffTheCallingThread) {
    QTemporaryDir dir;
    std::string path = dir.filePath("m.swf").toStdString();
    Bytes file = movingRect(30).finish(swftest::Compression::Zlib);
    swftest::writeFile(path, file);
    swf::ManualClock clock;
    Reports r;
    swf::Player player(&clock, r.sink());
    player.setMovie(path);
    EXPECT_EQ(player.movie(), path);
    ASSERT_TRUE(player.waitUntilLoaded());
    EXPECT_EQ(player.totalFrames(), 30);
    EXPECT_EQ(player.percentLoaded(), 100);
    EXPECT_TRUE(r.lines->empty()) << r.all();

    player.setMovie(dir.filePath("missing.swf").toStdString());
    ASSERT_TRUE(player.waitUntilLoaded());
    EXPECT_EQ(player.totalFrames(), 0);
    EXPECT_EQ(player.percentLoaded(), 0);
    EXPECT_TRUE(r.has("missing.swf: cannot open")) << r.all();
    EXPECT_EQ(r.lines->size(), 1u) << r.all();

    // A pipe would block the loader's read for ever; it is refused before reading.
    std::string fifo = dir.filePath("pipe.swf").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    player.setMovie(fifo);
    ASSERT_TRUE(player.waitUntilLoaded(5000));
    EXPECT_TRUE(r.has("pipe.swf: cannot open: not a regular file")) << r.all();
}

// A file that is not there or is not a movie leaves the pane black (it was white) and says
// why; a movie that loads has no failure.
TEST(Player, AMovieThatCannotBeLoadedLeavesThePaneBlackAndSaysWhy) {
    QTemporaryDir dir;
    const std::string text = dir.filePath("notes.swf").toStdString();
    swftest::writeFile(text, Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    swf::ManualClock clock;
    Reports r;
    swf::Player player(&clock, r.sink());
    player.setBGColor("-1");
    for (const std::string& path : {text, dir.filePath("missing.swf").toStdString()}) {
        player.setMovie(path);
        ASSERT_TRUE(player.waitUntilLoaded());
        QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
        player.render(img);
        EXPECT_EQ(img.pixel(4, 4), qRgb(0, 0, 0)) << path;
        EXPECT_FALSE(player.failure().empty()) << path;
    }
    EXPECT_NE(player.failure().find("cannot open"), std::string::npos) << player.failure();
    Playing ok(movingRect(3).finish());
    EXPECT_TRUE(ok.player.failure().empty());
}

// Frames are playable while the rest still loads: a movie fed to the parser halfway has
// its first frames, the declared count, and a share loaded below 100.
TEST(Player, PartlyLoadedMovieReportsItsShare) {
    auto movie = std::make_shared<swf::Movie>();
    Reports r;
    swf::MovieParser parser(movie, std::make_shared<swf::Diagnostics>("t.swf", r.sink()));
    Bytes file = movingRect(10).finish();
    parser.feed({file.data(), file.size() / 2});
    movie->setProgress(file.size() / 2, file.size());
    EXPECT_EQ(movie->percentLoaded(), 49);
    EXPECT_GT(movie->root()->framesLoaded(), 0);
    EXPECT_LT(movie->root()->framesLoaded(), 10);
}

TEST(Player, BackgroundAndQualitySettings) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 10, 10), 10);
    w.setBackground({0, 255, 0, 255});
    w.showFrame();
    {
        swf::Player fresh;
        QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
        fresh.render(img);
        EXPECT_PIXEL(img, 1, 1, QColor(0, 0, 1));  // the control's own "000001"
    }
    Playing p(w.finish());
    EXPECT_PIXEL(p.render(10, 10), 5, 5, Qt::green);
    p.player.setBGColor("FF00FF");
    EXPECT_PIXEL(p.render(10, 10), 5, 5, Qt::magenta);
    p.player.setBGColor("nonsense");
    EXPECT_PIXEL(p.render(10, 10), 5, 5, Qt::magenta);
    p.player.setBackgroundColor(-1);
    EXPECT_PIXEL(p.render(10, 10), 5, 5, Qt::green);

    p.player.setQuality2("low");
    EXPECT_EQ(p.player.quality(), swf::Quality::Low);
    p.player.setQuality2("Medium");
    EXPECT_EQ(p.player.quality(), swf::Quality::Medium);
    p.player.setQuality2("bogus");
    EXPECT_EQ(p.player.quality(), swf::Quality::Medium);
    p.player.setQuality2("High");
    EXPECT_EQ(p.player.quality(), swf::Quality::High);
}

}  // namespace
