#include <gtest/gtest.h>

#include "platform/toolkit/toolkit.h"
#include "tests/support/app_fixture.h"

using coretest::App;

namespace {
struct Started : App {
    Started() { start(); }
};
}  // namespace

TEST(PlaySwf, StartsTheMovieAndIgnoresTheEmptyPath) {
    Started a;
    a.flash().calls.clear();
    a.gl().play_swf(QString());
    EXPECT_TRUE(a.flash().calls.isEmpty());
    EXPECT_EQ(a.gl().Timer3.Interval(), 0);
    a.gl().play_swf(QStringLiteral("/m/x.swf"));
    EXPECT_EQ(a.flash().calls, QStringList({"BGColor=-1", "Movie=/m/x.swf", "Play"}));
    EXPECT_EQ(a.gl().Timer3.Interval(), 1000);
}

TEST(Pause, TogglesAndSurvivesStopp) {
    Started a;
    a.flash().calls.clear();
    a.obh().Pause();
    EXPECT_TRUE(a.obh().playback.payzed);
    a.obh().Pause();
    EXPECT_FALSE(a.obh().playback.payzed);
    EXPECT_EQ(a.flash().calls, QStringList({"Stop", "Play"}));
    a.obh().Pause();
    a.flash().calls.clear();
    a.obh().Stopp();
    EXPECT_EQ(a.flash().calls,
              QStringList({"GotoFrame=-1", "Stop", "BackgroundColor=0", "Movie= "}));
    EXPECT_TRUE(a.obh().playback.payzed);
}

// Another entry played while paused ends the pause: the pause button then pauses it (it
// resumed), and the monitor moves on at its end.
TEST(Pause, EndsWhenAnotherMovieStarts) {
    Started a;
    a.addEntries({"/m/a.swf", "/m/b.swf"});
    a.obh().List(1).setListIndex(0);
    a.obh().Pause();
    a.obh().nextt();
    EXPECT_FALSE(a.obh().playback.payzed);
    a.flash().calls.clear();
    a.obh().Pause();
    EXPECT_EQ(a.flash().calls, QStringList({"Stop"}));
}

TEST(NextPrev, SelectionAndWhatPlays) {
    struct Case {
        const char* op;
        int selected;
        int after;
        const char* plays;  // nullptr: nothing
    };
    const Case cases[] = {
        {"next", 1, 2, "/m/c.swf"}, {"next", 2, 2, "/m/c.swf"}, {"next", -1, 0, "/m/a.swf"},
        {"prev", 0, 0, "/m/a.swf"}, {"prev", 2, 1, "/m/b.swf"}, {"prev", -1, -1, nullptr},
    };
    for (const Case& c : cases) {
        Started a;
        a.addEntries({"/m/a.swf", "/m/b.swf", "/m/c.swf"});
        a.obh().List(1).setListIndex(c.selected);
        a.flash().calls.clear();
        QString(c.op) == "next" ? a.obh().nextt() : a.obh().prevv();
        EXPECT_EQ(a.obh().List(1).ListIndex(), c.after) << c.op << c.selected;
        EXPECT_EQ(a.flash().movie, c.plays ? QString(c.plays) : QString()) << c.op << c.selected;
        EXPECT_EQ(a.flash().count("Play"), c.plays ? 1 : 0) << c.op << c.selected;
    }
}

TEST(NextPrev, EmptyPlaylistPlaysNothing) {
    Started a;
    a.flash().calls.clear();
    a.obh().nextt();
    a.obh().prevv();
    EXPECT_TRUE(a.flash().calls.isEmpty());
    EXPECT_EQ(a.obh().List(1).ListIndex(), -1);
}

TEST(Add, AppendsTheChosenFileWithItsNumber) {
    Started a;
    a.addEntries({"/m/a.swf", "/m/b.swf", "/m/c.swf", "/m/d.swf"});
    a.obh().delfile();  // nothing selected: nothing removed
    a.obh().List(1).setList(3, "9. renamed.swf");
    a.dialogs.files.push_back("/films/new clip.swf");
    a.gl().add();
    EXPECT_EQ(a.dialogs.calls.back(), "open|*.SWF|*.swf|*.*|*.*");
    EXPECT_EQ(a.paths().back(), "/films/new clip.swf");
    EXPECT_EQ(a.names().back(), "5. new clip.swf");
    EXPECT_EQ(a.gl().namef, "new clip.swf");
    EXPECT_EQ(a.obh().List(1).ListIndex(), -1);
    EXPECT_TRUE(a.flash().movie.isEmpty());
    a.gl().add();  // cancelled: nothing changes
    EXPECT_EQ(a.paths().size(), 5);
}

TEST(Onftf, PartAfterTheLastSlashOrBackslash) {
    Started a;
    for (auto [path, name] :
         {std::pair{"C:\\m\\intro.swf", "intro.swf"}, std::pair{"/home/u/a\\b/c.swf", "c.swf"},
          std::pair{"/home/u/a/b\\c.swf", "c.swf"}, std::pair{"plain.swf", "plain.swf"},
          std::pair{"/dir/", ""}}) {
        a.gl().onftf(path);
        EXPECT_EQ(a.gl().namef, QString(name)) << path;
    }
}

TEST(Wheel, PlainNotchesStepTheVolumeWithinTheRange) {
    Started a;
    struct Case {
        int64_t from;  // ten-thousandths
        uint32_t wParam;
        int64_t to;
    };
    const Case cases[] = {
        {5000, 0x00780000u, 5400}, {9800, 0x00F00000u, 10200}, {10200, 0x01680000u, 10200},
        {200, 0xFF880000u, -200},  {-200, 0xFE980000u, -200},  {5000, 0x00780008u, 5000},
        {5000, 0x003C0000u, 5000},
    };
    for (const Case& c : cases) {
        a.obh().volume = Decimal::fromRaw(c.from);
        tk::Toolkit::instance().wheel(c.wParam);
        EXPECT_EQ(a.obh().volume.raw(), c.to) << std::hex << c.wParam;
    }
}
