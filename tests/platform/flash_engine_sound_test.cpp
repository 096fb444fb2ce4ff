#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>

#include "platform/fakes/manualclock.h"
#include "platform/linux/flash_engine.h"
#include "platform/linux/playeraudio.h"
#include "tests/swfwriter/soundwriter.h"

namespace {

// The player's level as PlayerAudio keeps it, with the source the engine hands an output.
struct CapturingOutput : platform::PlayerAudio {
    std::shared_ptr<platform::SoundSource> source;
    void setSource(std::shared_ptr<platform::SoundSource> s) override { source = std::move(s); }
};

// A movie starting a 1 s sine of peak 20000 (44.1 kHz mono PCM) at frame 0.
QString writeSineMovie(const QString& dir) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    auto s = swftest::sine(441, 20000, 44100, 1.0);
    swftest::defineSound(w, 1, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
    swftest::startSound(w, 1);
    for (int f = 0; f < 20; ++f) w.showFrame();
    w.end();
    const QString path = dir + "/sine.swf";
    swftest::writeFile(path.toStdString(), w.finish());
    return path;
}

int peak(const std::vector<int16_t>& s, int channel) {
    int p = 0;
    for (size_t i = static_cast<size_t>(channel); i < s.size(); i += 2)
        p = std::max(p, std::abs(int(s[i])));
    return p;
}

// The control hands its sound to the output, at the player's level on each channel, and a
// pause silences it.
TEST(FlashEngineSound, TheOutputHearsTheMovieAtThePlayersLevel) {
    QTemporaryDir dir;
    platform::ManualClock clock;
    CapturingOutput audio;
    audio.setLevel({0xFFFF, 0x8000});
    auto flash = platform::makeFlashEngine(clock, audio);
    ASSERT_TRUE(audio.source) << "the control gives the output its sound";
    audio.source->setAttached(true);
    ASSERT_TRUE(flash->setMovie(writeSineMovie(dir.path())));
    // The loader has its own thread: the clock steps until it is done.
    QElapsedTimer t;
    t.start();
    while (flash->PercentLoaded() != 100 && t.elapsed() < 10000) {
        clock.advance(10);
        QThread::msleep(1);
    }
    ASSERT_EQ(flash->PercentLoaded(), 100);
    ASSERT_TRUE(flash->Play());
    clock.advance(110);  // the first frame's step, which starts its sound
    std::vector<int16_t> out(2 * 4410);
    audio.source->pull(out.data(), 4410);
    EXPECT_NEAR(peak(out, 0), 20000, 30);
    EXPECT_NEAR(peak(out, 1), 10000, 30);
    audio.setLevel({0x4000, 0});
    clock.advance(40);  // the control looks at the level at least every 30 ms while sound plays
    audio.source->pull(out.data(), 4410);
    EXPECT_NEAR(peak(out, 0), 5000, 30);
    EXPECT_EQ(peak(out, 1), 0);
    ASSERT_TRUE(flash->Stop());
    audio.source->pull(out.data(), 4410);
    EXPECT_EQ(peak(out, 0), 0) << "a stopped movie is silent";
    flash.reset();
    EXPECT_FALSE(audio.source) << "a control that goes takes its sound with it";
}

}  // namespace
