// The desktop's media controls driving the whole program on fake services, through the fake
// session bus.
#include <QDir>
#include <QFile>
#include <QUrl>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"

using coretest::App;
using Status = platform::MediaState::Status;

namespace {

// A started program with three entries, none current, on the bus.
struct OnBus : App {
    OnBus() {
        start();
        addEntries(
            {QStringLiteral("/m/a.swf"), QStringLiteral("/m/b.swf"), QStringLiteral("/m/c.swf")});
        tick();
        mediaBus.notices.clear();
    }
    platform::MediaBus::Commands& bus() { return *mediaBus.commands(); }
    const platform::MediaState& seen() const { return mediaBus.state; }
    void tick() { gl().Timer1_Timer(); }
    // The movie now playing reports a rate of 12 and 600 frames (50 s).
    void measured(int current = 0) {
        flash().totalFrames = 600;
        flash().currentFrame = 12;
        gl().Timer3_Timer();
        flash().currentFrame = current;
        tick();
    }
};

}  // namespace

TEST(MediaRemote, WithoutABusThePlayerSaysSoOnceAndGoesOn) {
    App a;
    a.mediaBus.present = false;
    a.start();
    ASSERT_EQ(a.reports.lines.size(), 1) << a.reports.lines.join('\n').toStdString();
    EXPECT_TRUE(a.reports.lines[0].contains("org.mpris.MediaPlayer2.kvadrik"));
    EXPECT_EQ(a.mediaBus.commands(), nullptr);
    a.gl().Timer1_Timer();
    EXPECT_EQ(a.mediaBus.publishes, 0);
    EXPECT_EQ(a.reports.lines.size(), 1);
}

TEST(MediaRemote, StateFollowsThePlaylistAndTheMovie) {
    OnBus b;
    EXPECT_EQ(b.seen().status, Status::Stopped);
    EXPECT_TRUE(b.seen().url.isEmpty());
    EXPECT_TRUE(b.seen().canPlay);
    EXPECT_TRUE(b.seen().canGoNext);  // nothing current: next plays the first entry
    EXPECT_FALSE(b.seen().canGoPrevious);
    EXPECT_FALSE(b.seen().canPause);

    b.bus().play();  // nothing current: the first entry
    EXPECT_EQ(b.obh().List(1).ListIndex(), 0);
    EXPECT_EQ(b.flash().movie, QStringLiteral("/m/a.swf"));
    EXPECT_EQ(b.seen().status, Status::Playing);
    EXPECT_EQ(b.seen().title, QStringLiteral("1. a.swf"));
    EXPECT_EQ(b.seen().url, QStringLiteral("file:///m/a.swf"));
    EXPECT_TRUE(b.seen().trackId.startsWith(QStringLiteral("/org/kvadrik/")));
    EXPECT_EQ(b.seen().lengthUs, 0);  // the rate is not measured yet
    EXPECT_TRUE(b.mediaBus.notices.contains(QStringLiteral("PlaybackStatus")));
    EXPECT_TRUE(b.mediaBus.notices.contains(QStringLiteral("Metadata")));

    b.mediaBus.notices.clear();
    b.measured(120);
    EXPECT_EQ(b.seen().lengthUs, 50'000'000);
    EXPECT_EQ(b.seen().positionUs, 10'000'000);
    EXPECT_TRUE(b.seen().canSeek);
    EXPECT_EQ(b.mediaBus.notices, QStringList({"Metadata", "CanSeek"}));
    // Nothing changed: nothing is told again.
    b.mediaBus.notices.clear();
    b.tick();
    EXPECT_TRUE(b.mediaBus.notices.isEmpty());
}

TEST(MediaRemote, PlayPauseStopAsTheButtonsDoThem) {
    OnBus b;
    b.obh().List(1).setListIndex(1);
    struct Step {
        void (platform::MediaBus::Commands::*call)();
        Status status;
        bool payzed;
        const char* flashCalls;
    };
    using C = platform::MediaBus::Commands;
    const Step steps[] = {
        {&C::play, Status::Playing, false, "GotoFrame=1 BGColor=-1 Movie=/m/b.swf Play"},
        {&C::play, Status::Playing, false, ""},  // already playing
        {&C::pause, Status::Paused, true, "Stop"},
        {&C::pause, Status::Paused, true, ""},
        {&C::playPause, Status::Playing, false, "Play"},
        {&C::playPause, Status::Paused, true, "Stop"},
        {&C::play, Status::Playing, false, "Play"},
        {&C::stop, Status::Stopped, false, "GotoFrame=-1 Stop BackgroundColor=0 Movie= "},
        {&C::pause, Status::Stopped, false, ""},
        {&C::play, Status::Playing, false, "GotoFrame=1 BGColor=-1 Movie=/m/b.swf Play"},
    };
    int i = 0;
    for (const Step& s : steps) {
        b.flash().calls.clear();
        (b.bus().*s.call)();
        QStringList got = b.flash().calls;
        got.removeAll(QStringLiteral("Playing"));
        got.removeAll(QStringLiteral("TotalFrames"));
        got.removeAll(QStringLiteral("CurrentFrame"));
        got.removeAll(QStringLiteral("PercentLoaded"));
        EXPECT_EQ(got.join(' ').toStdString(), s.flashCalls) << "step " << i;
        EXPECT_EQ(b.seen().status, s.status) << "step " << i;
        EXPECT_EQ(b.obh().playback.payzed, s.payzed) << "step " << i;
        ++i;
    }
}

// A movie started while the user's pause is on plays (the pause ends); a pause from the
// desktop then really stops it.
TEST(MediaRemote, PauseStopsAMovieStartedWhilePaused) {
    OnBus b;
    b.obh().Pause();
    b.gl().play_swf(QStringLiteral("/m/a.swf"));
    b.tick();
    EXPECT_EQ(b.seen().status, Status::Playing);
    b.bus().pause();
    EXPECT_TRUE(b.obh().playback.payzed);
    EXPECT_FALSE(b.flash().playing);
    EXPECT_EQ(b.seen().status, Status::Paused);
}

TEST(MediaRemote, NextAndPreviousOnlyWhereTheEntryChanges) {
    OnBus b;
    b.obh().List(1).setListIndex(2);
    b.tick();
    EXPECT_FALSE(b.seen().canGoNext);
    EXPECT_TRUE(b.seen().canGoPrevious);
    b.flash().calls.clear();
    b.bus().next();  // the last entry: nothing, where nextt would start it again
    EXPECT_TRUE(b.flash().calls.filter("Movie=").isEmpty());
    b.bus().previous();
    EXPECT_EQ(b.obh().List(1).ListIndex(), 1);
    EXPECT_EQ(b.flash().movie, QStringLiteral("/m/b.swf"));
    EXPECT_TRUE(b.seen().canGoNext);
    EXPECT_EQ(b.seen().title, QStringLiteral("2. b.swf"));
    b.bus().next();
    EXPECT_EQ(b.flash().movie, QStringLiteral("/m/c.swf"));
}

TEST(MediaRemote, SeekGoesToTheFrameAsTheSliderDoes) {
    OnBus b;
    b.obh().List(1).setListIndex(0);
    b.bus().play();
    b.measured(120);  // at 10 s of 50 s
    struct Case {
        int64_t offsetUs;
        int32_t frame;  // -1: no seek
        int64_t told;
    };
    const Case cases[] = {
        {5'000'000, 180, 15'000'000},
        {-30'000'000, 0, 0},  // before the start: the start
        {1'000'000, 132, 11'000'000},
        {-41'667, 119, 9'916'666},  // rounded to the nearest frame
    };
    for (const Case& c : cases) {
        b.flash().currentFrame = 120;
        b.tick();
        b.flash().calls.clear();
        b.mediaBus.seeks.clear();
        b.bus().seek(c.offsetUs);
        const QString go = QStringLiteral("GotoFrame=%1").arg(c.frame);
        EXPECT_EQ(b.flash().calls.filter("GotoFrame").join(',').toStdString(), go.toStdString())
            << c.offsetUs;
        // Played on from there, as the slider does.
        EXPECT_EQ(b.flash().calls.value(b.flash().calls.indexOf(go) + 1).toStdString(), "Play")
            << c.offsetUs;
        EXPECT_EQ(b.mediaBus.seeks, std::vector<int64_t>{c.told}) << c.offsetUs;
    }
    // Past the end: the next entry.
    b.bus().seek(60'000'000);
    EXPECT_EQ(b.flash().movie, QStringLiteral("/m/b.swf"));
}

TEST(MediaRemote, SetPositionOnlyForTheCurrentMovieAndWithinIt) {
    OnBus b;
    b.obh().List(1).setListIndex(0);
    b.bus().play();
    b.measured();
    const QString id = b.seen().trackId;
    b.flash().calls.clear();
    b.bus().setPosition(QStringLiteral("/org/kvadrik/other"), 1'000'000);
    b.bus().setPosition(id, -1);
    b.bus().setPosition(id, 50'000'001);
    EXPECT_TRUE(b.flash().calls.filter("GotoFrame").isEmpty());
    b.bus().setPosition(id, 25'000'000);
    EXPECT_EQ(b.flash().calls.filter("GotoFrame"), QStringList({"GotoFrame=300"}));
    // Nothing is sought before any of the movie is loaded.
    b.flash().percentLoaded = 0;
    b.tick();
    EXPECT_FALSE(b.seen().canSeek);
    b.flash().calls.clear();
    b.bus().setPosition(id, 1'000'000);
    b.bus().seek(1'000'000);
    EXPECT_TRUE(b.flash().calls.filter("GotoFrame").isEmpty());
}

// A jump made elsewhere (the seek slider, a movie starting over) is told; playing on is not.
TEST(MediaRemote, JumpsFromElsewhereAreToldAsSeeks) {
    OnBus b;
    b.obh().List(1).setListIndex(0);
    b.bus().play();
    b.measured(120);
    b.mediaBus.seeks.clear();
    b.clock.advance(1000);  // monitor ticks, the movie standing still: the fake does not advance
    b.mediaBus.seeks.clear();
    for (int f = 121; f <= 132; ++f) {  // one second of frames, one a tick of 1/12 s
        b.flash().currentFrame = f;
        b.clock.advance(83);
        b.tick();
    }
    EXPECT_TRUE(b.mediaBus.seeks.empty());
    b.flash().currentFrame = 0;  // looped back to the start
    b.tick();
    EXPECT_EQ(b.mediaBus.seeks, std::vector<int64_t>{0});
}

TEST(MediaRemote, OpenUriAddsThePlaysTheMovie) {
    OnBus b;
    const QString movie = b.file(QStringLiteral("d.swf"), "FWS");
    EXPECT_TRUE(b.bus().openUri(QUrl::fromLocalFile(movie).toString()).isEmpty());
    ASSERT_EQ(b.paths().size(), 4);
    EXPECT_EQ(b.paths().last(), movie);
    EXPECT_EQ(b.names().last(), QStringLiteral("4. d.swf"));
    EXPECT_EQ(b.obh().List(1).ListIndex(), 3);
    EXPECT_EQ(b.flash().movie, movie);
    EXPECT_EQ(b.seen().title, QStringLiteral("4. d.swf"));

    const QString refused[] = {
        QStringLiteral("http://example.org/x.swf"),
        QUrl::fromLocalFile(b.path(QStringLiteral("missing.swf"))).toString(),
        QUrl::fromLocalFile(b.folder.path()).toString(),  // a folder
        QUrl::fromLocalFile(b.file(QStringLiteral("q\"uote.swf"), "FWS")).toString(),
    };
    for (const QString& uri : refused) {
        EXPECT_FALSE(b.bus().openUri(uri).isEmpty()) << uri.toStdString();
        EXPECT_EQ(b.paths().size(), 4) << uri.toStdString();
    }
    EXPECT_EQ(b.flash().movie, movie);
}

TEST(MediaRemote, VolumeThroughTheVolumeOperation) {
    OnBus b;
    b.bus().setVolume(0.5);
    EXPECT_EQ(b.obh().volume, Decimal::fromRaw(5000));
    EXPECT_EQ(b.seen().volume, 0.5);
    EXPECT_EQ(b.mediaBus.notices, QStringList({"Volume"}));
    EXPECT_TRUE(b.obh().Txt.Text().endsWith(QStringLiteral(" %")));  // shown as the wheel shows it
    const uint16_t half = b.audio.level().left;
    b.bus().setVolume(7);
    EXPECT_EQ(b.obh().volume, Decimal::fromRaw(10000));
    EXPECT_GT(b.audio.level().left, half);
    b.bus().setVolume(-1);
    EXPECT_EQ(b.obh().volume, Decimal::fromRaw(0));
    b.bus().setVolume(std::nan(""));
    EXPECT_EQ(b.obh().volume, Decimal::fromRaw(0));
    // Changed elsewhere (the wheel, a slider): told on the next tick.
    b.mediaBus.notices.clear();
    b.obh().vol(0.25);
    b.tick();
    EXPECT_EQ(b.seen().volume, 0.25);
    EXPECT_EQ(b.mediaBus.notices, QStringList({"Volume"}));
}

TEST(MediaRemote, RaiseBringsTheWindowBackAndQuitShutsDown) {
    OnBus b;
    b.gl().setWindowState(tk::StateMinimized);
    EXPECT_FALSE(b.obh().Visible());
    b.bus().raise();
    EXPECT_EQ(b.gl().WindowState(), tk::StateNormal);
    EXPECT_TRUE(b.obh().Visible());

    b.opt().OptTray.setValue(1);
    b.gl().setWindowState(tk::StateMinimized);
    ASSERT_TRUE(b.tray.shown());
    b.bus().raise();
    EXPECT_FALSE(b.tray.shown());
    EXPECT_TRUE(b.obh().Visible());

    b.bus().quit();
    EXPECT_TRUE(b.gl().shutDown());
    EXPECT_EQ(b.mediaBus.commands(), nullptr);
    EXPECT_TRUE(QFile::exists(b.path(QStringLiteral("pl.plw"))));
}

// A movie started without becoming current ("Открыть" plays the last row) is named by its
// row wherever that row moves.
TEST(MediaRemote, AMovieThatIsNotCurrentIsNamedByItsRow) {
    OnBus b;
    b.obh().List(1).setListIndex(0);
    b.gl().play_swf(QStringLiteral("/m/c.swf"));
    b.tick();
    EXPECT_EQ(b.seen().title, QStringLiteral("3. c.swf"));
    b.obh().delfile();  // the first row goes: c.swf is row 1 now
    b.tick();
    EXPECT_EQ(b.seen().title, QStringLiteral("3. c.swf"));
    b.obh().clear();
    b.tick();
    EXPECT_EQ(b.seen().title, QStringLiteral("c.swf"));  // in no row: its file name
    EXPECT_EQ(b.seen().url, QStringLiteral("file:///m/c.swf"));
}

// The address and the track follow the movie from one to the next, through a stop and back.
TEST(MediaRemote, AddressAndTrackFollowTheMovie) {
    OnBus b;
    QStringList tracks;
    for (const char* movie : {"/m/a.swf", "/m/b.swf", "", "/m/a.swf", "/m/b c.swf"}) {
        if (*movie)
            b.gl().play_swf(QString::fromLatin1(movie));
        else
            b.obh().Stopp();
        b.tick();
        const QString url = *movie ? QStringLiteral("file://") + QString::fromLatin1(movie) : "";
        EXPECT_EQ(b.seen().url, QUrl(url).toString(QUrl::FullyEncoded)) << movie;
        tracks << b.seen().trackId;
    }
    EXPECT_NE(tracks[0], tracks[1]);
    EXPECT_EQ(tracks[0], tracks[3]);
    EXPECT_TRUE(tracks[2].isEmpty());
    EXPECT_EQ(b.seen().url, QStringLiteral("file:///m/b%20c.swf"));
}
