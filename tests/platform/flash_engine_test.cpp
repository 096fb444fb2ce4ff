#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <cmath>
#include <vector>

#include "platform/fakes/manualclock.h"
#include "platform/linux/flash_engine.h"
#include "platform/linux/playeraudio.h"
#include "platform/linux/startuppool.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"
#include "tests/swfwriter/swfwriter.h"

namespace {

// A 5-frame movie at 10 fps: a red square over a white stage.
QString writeMovie(const QString& dir) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(25, 25, 50, 50), {255, 0, 0, 255});
    w.place2(swftest::Place::at(1, 1));
    for (int f = 0; f < 5; ++f) w.showFrame();
    w.end();
    const auto bytes = w.finish();
    const QString path = dir + "/square.swf";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// Steps the clock until `done` holds (the loader and the painter run on their own threads;
// a painted frame is shown through the event loop).
template <class F>
bool until(platform::ManualClock& clock, F done, int stepMs = 10) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 10000) return false;
        QCoreApplication::processEvents();
        clock.advance(stepMs);
        QThread::msleep(2);
    }
    return true;
}

// `frames` frames at `fps`, each showing a square at another place, then the End tag.
QString writeMovingMovie(const QString& dir, double fps, int frames) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), fps);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    w.place2(swftest::Place::at(1, 1));
    w.showFrame();
    for (int f = 1; f < frames; ++f) {
        w.place2(swftest::Place::moveTo(1, swftest::translate(f * 40, 0)));
        w.showFrame();
    }
    w.end();
    const auto bytes = w.finish();
    const QString path = dir + "/moving.swf";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

struct PictureWatch : tk::Observer {
    tk::Control* target = nullptr;
    int pictures = 0;
    std::function<void()> onPicture;
    void created(tk::Control&) override {}
    void destroyed(tk::Control&) override {}
    void changed(tk::Control& c, unsigned props) override {
        if (&c != target || !(props & tk::PropPicture)) return;
        ++pictures;
        if (onPicture) onPicture();
    }
};

// A Flash control on the pane of a form, 100 × 100 px, on a clock the test moves. Picture
// changes are counted once watchPictures() is called.
class FlashOnAPane : public ::testing::Test {
  protected:
    FlashOnAPane() {
        flash->Move(0, 0, 1500, 1500);
        tk::Toolkit::instance().flush();
    }
    ~FlashOnAPane() override {
        if (watching_) tk::Toolkit::instance().removeObserver(&watch);
    }
    void watchPictures() {
        watch.target = flash.get();
        tk::Toolkit::instance().addObserver(&watch);
        watching_ = true;
    }

    QTemporaryDir dir;
    platform::ManualClock clock;
    platform::PlayerAudio audio;
    tk::Form form{"FrmOBH"};
    tk::PictureBox pane{&form, "VEKR"};
    std::unique_ptr<platform::FlashControl> flash = platform::makeFlashEngine(clock, audio, &pane);
    PictureWatch watch;

  private:
    bool watching_ = false;
};

TEST_F(FlashOnAPane, PlaysAMovieOnTheClockAndShowsItsPaintedFrames) {
    const QString movie = writeMovie(dir.path());
    watchPictures();
    form.Show();

    EXPECT_EQ(flash->TotalFrames(), 0);
    ASSERT_TRUE(flash->setBGColor("-1"));
    ASSERT_TRUE(flash->setMovie(movie));
    // The frame count is known from the header before the loader has read every frame.
    ASSERT_TRUE(until(clock, [&] { return flash->PercentLoaded() == 100; }));
    EXPECT_EQ(flash->TotalFrames(), 5);
    EXPECT_EQ(flash->Playing(), false) << "a movie loads stopped";
    ASSERT_TRUE(flash->Play());
    EXPECT_EQ(flash->Playing(), true);
    clock.advance(250);
    EXPECT_GE(*flash->CurrentFrame(), 2);
    const auto red = [&] {
        const QImage i = flash->currentImage();
        return !i.isNull() && QColor(i.pixel(50, 50)) == QColor(Qt::red);
    };
    ASSERT_TRUE(until(clock, red)) << "the painted frame shows the movie";
    const QImage img = flash->currentImage();
    EXPECT_EQ(img.size(), QSize(100, 100));
    EXPECT_EQ(QColor(img.pixel(5, 5)), QColor(Qt::white));
    EXPECT_TRUE(until(clock, [&] { return watch.pictures > 0; }))
        << "a painted frame is reported as a picture change";

    ASSERT_TRUE(flash->Stop());
    ASSERT_TRUE(flash->GotoFrame(1));
    EXPECT_EQ(flash->CurrentFrame(), 1);
    ASSERT_TRUE(flash->setMovie(" "));
    EXPECT_EQ(flash->TotalFrames(), 0);
}

// Without a movie the control holds no frame: it shows the background colour it was given,
// the front end asked to repaint whenever that changes; a movie's frames replace it, and
// unloading the movie lets its frame go at once.
TEST_F(FlashOnAPane, AnEmptyControlShowsItsBackgroundColourWithoutAFrame) {
    const QString movie = writeMovie(dir.path());
    watchPictures();
    form.Show();
    clock.advance(200);
    EXPECT_TRUE(flash->currentImage().isNull());
    EXPECT_EQ(flash->plainColor(), QColor(0, 0, 1)) << "the control's own background";

    int before = watch.pictures;
    ASSERT_TRUE(flash->setBackgroundColor(0x0000FF));  // 0x00BBGGRR
    EXPECT_EQ(flash->plainColor(), QColor(Qt::red));
    EXPECT_GT(watch.pictures, before) << "a new colour is repainted";
    EXPECT_TRUE(flash->currentImage().isNull());

    ASSERT_TRUE(flash->setBGColor("-1"));
    ASSERT_TRUE(flash->setMovie(movie));
    const auto square = [&] {
        const QImage i = flash->currentImage();
        return !i.isNull() && QColor(i.pixel(50, 50)) == QColor(Qt::red);
    };
    ASSERT_TRUE(until(clock, square));
    EXPECT_EQ(flash->plainColor(), std::nullopt);

    before = watch.pictures;
    ASSERT_TRUE(flash->setMovie(" "));
    EXPECT_TRUE(flash->currentImage().isNull()) << "the movie's frame is let go";
    EXPECT_EQ(flash->plainColor(), QColor(Qt::black)) << "the movie's own background was asked";
    EXPECT_GT(watch.pictures, before);
    clock.advance(200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(flash->currentImage().isNull()) << "no frame comes back";
}

// Frames come when they are due on the clock, not on a coarse tick: at 30 fps frame k is
// there at the first millisecond at or past k * 33.3 ms. Once stopped, no timer of the
// engine runs, and a frame that changes nothing is not painted again.
TEST_F(FlashOnAPane, FramesComeWhenDueAndTimersSleepWhenNothingPlays) {
    const QString movie = writeMovingMovie(dir.path(), 30, 40);
    form.Show();
    ASSERT_TRUE(flash->setMovie(movie));
    ASSERT_TRUE(until(clock, [&] { return flash->PercentLoaded() == 100; }));
    clock.advance(100);  // the engine looks once more and sees the loader done
    EXPECT_EQ(clock.activeTimers(), 0) << "a loaded movie that does not play keeps no timer";
    ASSERT_TRUE(flash->Play());
    const int64_t start = clock.nowMs();
    std::vector<int64_t> arrivals;
    for (int ms = 1; ms <= 340; ++ms) {
        const int before = *flash->CurrentFrame();
        clock.advance(1);
        if (*flash->CurrentFrame() != before) arrivals.push_back(clock.nowMs() - start);
    }
    ASSERT_EQ(arrivals.size(), 10u);
    for (size_t k = 1; k <= arrivals.size(); ++k)
        EXPECT_EQ(arrivals[k - 1], static_cast<int64_t>(std::ceil(k * 1000.0 / 30 - 1e-9)))
            << "frame " << k;

    ASSERT_TRUE(flash->Stop());
    EXPECT_EQ(clock.activeTimers(), 0) << "a stopped movie keeps no timer";
    const int frame = *flash->CurrentFrame();
    clock.advance(1000);
    EXPECT_EQ(flash->CurrentFrame(), frame);
}

// The picture shown is the latest frame and its reported change covers what moved.
TEST_F(FlashOnAPane, APaintedFrameReportsTheAreaItChanged) {
    const QString movie = writeMovingMovie(dir.path(), 10, 3);
    form.Show();
    const auto red = [&](int x) {
        const QImage i = flash->currentImage();
        return !i.isNull() && QColor(i.pixel(x, 5)) == QColor(Qt::red);
    };
    QRect reported;
    bool firstShown = false;
    // The first picture shown reports the whole picture, and any frames painted before it was
    // shown with it: only the pictures after it count. Earlier frames may still be reported
    // then; the one wanted shows the square 2 px on.
    watch.onPicture = [&] {
        if (!firstShown) {
            firstShown = red(5);
            return;
        }
        if (red(7) && !red(1)) reported = flash->pictureChange();
    };
    watchPictures();
    ASSERT_TRUE(flash->setMovie(movie));
    ASSERT_TRUE(until(clock, [&] { return firstShown; }));
    ASSERT_TRUE(flash->GotoFrame(1));
    ASSERT_TRUE(until(
        clock, [&] { return !reported.isEmpty(); }, 0));
    EXPECT_TRUE(reported.contains(QRect(0, 0, 12, 10)));
    EXPECT_LE(reported.height(), 16) << "the rows that changed, not the whole picture";
}

}  // namespace

namespace {

// Start-up paints on a pool of one thread; the first movie, whose tiles are drawn on the
// same pool, has it whole again, as has everything once start-up is over.
TEST_F(FlashOnAPane, AMovieGetsTheThreadPoolThatStartUpRanOnOneThread) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int full = pool->maxThreadCount();
    platform::StartupPool::limit();
    EXPECT_EQ(pool->maxThreadCount(), 1);
    platform::StartupPool::limit();  // the size kept is still the full one
    ASSERT_TRUE(flash->setMovie(writeMovie(dir.path())));
    EXPECT_EQ(pool->maxThreadCount(), full);
    platform::StartupPool::release();  // not limited: nothing changes
    EXPECT_EQ(pool->maxThreadCount(), full);

    platform::StartupPool::limit();
    platform::StartupPool::release();
    EXPECT_EQ(pool->maxThreadCount(), full);
}

}  // namespace
