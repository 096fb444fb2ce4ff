#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"

using coretest::App;

namespace {

// A started program with one movie playing and the monitor about to tick.
struct Playing : App {
    explicit Playing(int total = 600) {
        start();
        addEntries(
            {QStringLiteral("/m/a.swf"), QStringLiteral("/m/b.swf"), QStringLiteral("/m/c.swf")});
        flash().totalFrames = total;
    }
    void tick() { gl().Timer1_Timer(); }
    void measure(int framesAfterOneSecond) {
        flash().currentFrame = framesAfterOneSecond;
        gl().Timer3_Timer();
    }
};

}  // namespace

TEST(Monitor, SixHundredFramesAtTwelveFps) {
    Playing p;
    p.gl().play_swf(QStringLiteral("/m/a.swf"));
    p.flash().currentFrame = 12;
    p.clock.advance(1000);  // the rate probe's one shot
    EXPECT_EQ(p.gl().monitor.fps, 12);
    EXPECT_EQ(p.gl().Timer3.Interval(), 0);
    p.flash().currentFrame = 240;
    p.tick();
    EXPECT_EQ(p.gl().monitor.timp, QStringLiteral("00:20"));
    EXPECT_EQ(p.gl().monitor.timt, QStringLiteral("00:50"));
    EXPECT_EQ(p.gl().monitor.proz, Decimal::fromRaw(4000));
    EXPECT_EQ(p.gl().monitor.tsec, 20);
}

// The texts follow the seconds from tick to tick, as the frames pass, the movie grows while
// it loads and the next movie starts over.
TEST(Monitor, TimesFollowTheSecondsTickByTick) {
    struct Step {
        int total, frame;
        const char *timp, *timt;
    };
    const Step steps[] = {
        {600, 240, "00:20", "00:50"}, {600, 241, "00:20", "00:50"}, {600, 251, "00:20", "00:50"},
        {600, 252, "00:21", "00:50"}, {720, 252, "00:21", "01:00"}, {720, 252, "00:21", "01:00"},
        {720, 12, "00:01", "01:00"},  {36, 0, "00:00", "00:03"},
    };
    Playing p;
    p.gl().play_swf(QStringLiteral("/m/a.swf"));
    p.measure(12);
    for (const Step& s : steps) {
        p.flash().totalFrames = s.total;
        p.flash().currentFrame = s.frame;
        p.tick();
        EXPECT_EQ(p.gl().monitor.timp, QString::fromLatin1(s.timp)) << s.total << " " << s.frame;
        EXPECT_EQ(p.gl().monitor.timt, QString::fromLatin1(s.timt)) << s.total << " " << s.frame;
    }
}

TEST(Monitor, RateProbeFiresOneSecondAfterTheLatestStart) {
    Playing p;
    p.gl().play_swf(QStringLiteral("/m/a.swf"));
    p.clock.advance(600);
    p.gl().play_swf(QStringLiteral("/m/b.swf"));  // restarts the count
    p.flash().currentFrame = 25;
    p.clock.advance(600);
    EXPECT_EQ(p.gl().monitor.fps, 0);
    p.clock.advance(400);
    EXPECT_EQ(p.gl().monitor.fps, 25);
    p.flash().currentFrame = 99;
    p.clock.advance(3000);
    EXPECT_EQ(p.gl().monitor.fps, 25);  // one shot per start
}

// Restart below 9 %, advance above 95 %, both strict, both off while paused or playing.
TEST(Monitor, RestartAndAdvanceRules) {
    struct Case {
        int frame;
        bool playing;
        bool paused;
        int plays;     // Play calls the tick makes
        bool advance;  // nextt was called
    };
    const Case cases[] = {
        {10, false, false, 1, false},  {89, false, false, 1, false}, {90, false, false, 0, false},
        {10, true, false, 0, false},   {10, false, true, 0, false},  {500, false, false, 0, false},
        {950, false, false, 0, false}, {951, false, false, 0, true}, {990, true, false, 0, false},
        {990, false, true, 0, false},
    };
    for (const Case& c : cases) {
        Playing p(1000);
        p.measure(10);
        p.obh().List(1).setListIndex(0);
        p.obh().playback.payzed = c.paused;
        p.flash().currentFrame = c.frame;
        p.flash().playing = c.playing;
        p.flash().calls.clear();
        p.tick();
        const bool advanced = p.obh().List(1).ListIndex() == 1;
        EXPECT_EQ(p.flash().count(QStringLiteral("Play")), c.plays + (advanced ? 1 : 0))
            << c.frame << " playing " << c.playing << " paused " << c.paused;
        EXPECT_EQ(advanced, c.advance) << c.frame;
        if (advanced) {
            EXPECT_EQ(p.flash().movie, QStringLiteral("/m/b.swf"));
        }
    }
}

TEST(Monitor, StoppedNearTheStartIsRestartedOnEveryTick) {
    Playing p(1000);
    p.measure(10);
    p.flash().currentFrame = 10;
    p.flash().playing = false;
    p.flash().failing << QStringLiteral("Play");  // the movie does not start
    p.flash().calls.clear();
    for (int i = 0; i < 3; ++i) p.tick();
    EXPECT_EQ(p.flash().count(QStringLiteral("Play")), 3);
}

TEST(Monitor, AtTheLastEntryTheLastEntryStartsAgain) {
    Playing p(1000);
    p.measure(10);
    p.obh().List(1).setListIndex(2);
    p.flash().currentFrame = 990;
    p.flash().playing = false;
    p.flash().calls.clear();
    p.tick();
    EXPECT_EQ(p.obh().List(1).ListIndex(), 2);
    EXPECT_EQ(p.flash().movie, QStringLiteral("/m/c.swf"));
    EXPECT_EQ(p.flash().count(QStringLiteral("Play")), 1);
}

// Each step stands on its own: a failing call or fps 0 skips only its step.
TEST(Monitor, FailingStepsAreSkipped) {
    Playing p(1000);
    p.measure(10);
    p.flash().currentFrame = 500;
    p.tick();
    ASSERT_EQ(p.gl().monitor.proz, Decimal::fromRaw(5000));
    ASSERT_EQ(p.gl().monitor.timp, QStringLiteral("00:50"));

    // Total frames fail: nf is 0, so proz keeps its value and the total shows 00:00.
    p.flash().failing << QStringLiteral("TotalFrames");
    p.flash().currentFrame = 600;
    p.tick();
    EXPECT_EQ(p.gl().monitor.proz, Decimal::fromRaw(5000));
    EXPECT_EQ(p.gl().monitor.timp, QStringLiteral("01:00"));
    EXPECT_EQ(p.gl().monitor.timt, QStringLiteral("00:00"));

    // Playing fails: neither rule fires, the thumbs still follow.
    p.flash().failing = {QStringLiteral("Playing")};
    p.flash().currentFrame = 5;
    p.flash().playing = false;
    p.flash().calls.clear();
    p.tick();
    EXPECT_EQ(p.gl().monitor.proz, Decimal::fromRaw(50));
    EXPECT_EQ(p.flash().count(QStringLiteral("Play")), 0);
}

TEST(Monitor, BeforeTheRateIsMeasuredTimesStayAndTotalIsZero) {
    Playing p(600);
    p.gl().monitor.timp = QStringLiteral("07:07");
    p.gl().monitor.tsec = 427;
    p.flash().currentFrame = 300;
    p.tick();
    EXPECT_EQ(p.gl().monitor.fps, 0);
    EXPECT_EQ(p.gl().monitor.tsec, 427);
    EXPECT_EQ(p.gl().monitor.timp, QStringLiteral("07:07"));
    EXPECT_EQ(p.gl().monitor.timt, QStringLiteral("00:00"));
    EXPECT_EQ(p.gl().monitor.proz, Decimal::fromRaw(5000));
}

TEST(Monitor, ProzRoundsHalvesToEven) {
    Playing p(20000);
    p.measure(10);
    for (auto [cf, raw] : {std::pair{1, 0}, std::pair{3, 2}, std::pair{5, 2}}) {
        p.flash().currentFrame = cf;  // cf / 20000 = 0.00005·cf
        p.tick();
        EXPECT_EQ(p.gl().monitor.proz.raw(), raw) << cf;
    }
}

// The click target follows the pointer only strictly inside the video pane.
TEST(Monitor, SmlFollowsThePointerInsideTheVideoPane) {
    Playing p;
    FrmOBH& s = p.obh();
    s.Move(1500, 3000);  // 100, 200 px on the screen
    const tk::PictureBox& v = s.VEKR;
    const float left = s.Left() + v.Left(), top = s.Top() + v.Top();
    ASSERT_EQ(static_cast<int>(left) % 15, 0);
    ASSERT_EQ(static_cast<int>(top) % 15, 0);
    const int x0 = static_cast<int>(left) / 15, y0 = static_cast<int>(top) / 15;
    const int x1 = static_cast<int>(left + v.Width()) / 15;
    s.Sml.Move(0, 0);
    for (QPoint outside : {QPoint(x0, y0 + 5), QPoint(x0 + 5, y0), QPoint(x1, y0 + 5)}) {
        p.cursor.setPos(outside);
        p.tick();
        EXPECT_EQ(s.Sml.Left(), 0) << outside.x() << "," << outside.y();
        EXPECT_EQ(s.Sml.Top(), 0);
    }
    p.cursor.setPos(QPoint(x0 + 1, y0 + 2));
    p.tick();
    EXPECT_EQ(s.Sml.Left(), (x0 + 1) * 15 - s.Left() - 7);
    EXPECT_EQ(s.Sml.Top(), (y0 + 2) * 15 - s.Top() - 7);
    EXPECT_EQ(p.gl().curpos, QPoint(x0 + 1, y0 + 2));
}

TEST(Monitor, SeekThumbsFollowTheMovie) {
    Playing p(1000);
    p.measure(10);
    FrmOBH& s = p.obh();
    ASSERT_EQ(s.sliders.gsCmd[1], QString::fromUtf8("Перемотка"));
    p.flash().currentFrame = 250;
    p.tick();
    EXPECT_FLOAT_EQ(s.GSV(1).Left(),
                    s.GS(1).Left() + 0.25f * s.GS(1).Width() - s.GSV(1).Width() / 2);
}

// A movie that cannot be loaded is named with the reason in the on-screen message, once per
// start; the next start of it names it again.
TEST(Monitor, AMovieThatCannotBeLoadedIsNamedOnTheScreen) {
    Playing p;
    p.flash().unloadable[QStringLiteral("/m/b.swf")] = QStringLiteral("not a movie file");
    p.gl().play_swf(QStringLiteral("/m/a.swf"));
    p.tick();
    EXPECT_FALSE(p.obh().Txt.Text().contains(QStringLiteral("swf")));
    p.gl().play_swf(QStringLiteral("/m/b.swf"));
    p.tick();
    EXPECT_EQ(p.obh().Txt.Text(), QStringLiteral("b.swf: not a movie file"));
    EXPECT_TRUE(p.obh().Txt.Visible());
    p.obh().Txt.setText(QStringLiteral("50 %"));
    p.tick();
    EXPECT_EQ(p.obh().Txt.Text(), QStringLiteral("50 %"));  // once per start
    p.gl().play_swf(QStringLiteral("/m/b.swf"));
    p.tick();
    EXPECT_EQ(p.obh().Txt.Text(), QStringLiteral("b.swf: not a movie file"));
}
