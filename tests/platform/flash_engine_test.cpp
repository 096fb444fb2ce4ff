#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/fakes/manualclock.h"
#include "platform/linux/flash_engine.h"
#include "platform/linux/playeraudio.h"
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

// Steps the clock until `done` holds (the loader and the painter run on their own threads).
template <class F>
bool until(platform::ManualClock& clock, F done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 10000) return false;
        clock.advance(10);
        QThread::msleep(2);
    }
    return true;
}

struct PictureWatch : tk::Observer {
    tk::Control* target = nullptr;
    int pictures = 0;
    void created(tk::Control&) override {}
    void destroyed(tk::Control&) override {}
    void changed(tk::Control& c, unsigned props) override {
        if (&c == target && (props & tk::PropPicture)) ++pictures;
    }
};

TEST(FlashEngine, PlaysAMovieOnTheClockAndShowsItsPaintedFrames) {
    QTemporaryDir dir;
    const QString movie = writeMovie(dir.path());
    platform::ManualClock clock;
    platform::PlayerAudio audio;
    tk::Form form("FrmOBH");
    tk::PictureBox pane(&form, "VEKR");
    auto flash = platform::makeFlashEngine(clock, audio, &pane);
    flash->Move(0, 0, 1500, 1500);  // 100 × 100 px
    PictureWatch watch;
    watch.target = flash.get();
    tk::Toolkit::instance().flush();
    tk::Toolkit::instance().addObserver(&watch);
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
    tk::Toolkit::instance().removeObserver(&watch);
}

}  // namespace
