// The output against a sound server of the test's own, in an executable of its own: Qt
// keeps one connection to the sound server for the whole process.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/audiooutput_qt.h"

namespace {

// A source whose sound the test switches on and off, and the output's wake it keeps.
struct SwitchedSource : platform::SoundSource {
    std::atomic<int> pulls{0};
    std::atomic<bool> attached{false};
    void pull(int16_t* stereo, int frames) override {
        std::fill(stereo, stereo + 2 * frames, int16_t{0});
        ++pulls;
    }
    void setDelay(int) override {}
    void setAttached(bool on) override { attached = on; }
    std::atomic<bool> on{false};
    std::mutex m;
    std::function<void()> wake;
    bool sounding() const override { return on; }
    void setWake(std::function<void()> w) override {
        std::lock_guard lock(m);
        wake = std::move(w);
    }
    void start() {
        on = true;
        std::lock_guard lock(m);
        if (wake) wake();
    }
};

template <typename F>
bool waitFor(F done, int ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool multimediaMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// Nothing of the output is made until the source first has sound: no thread, no Qt
// Multimedia in the process. Then sound starts at once, held from the first wake until the
// sink takes it. With nothing more to play, after its
// buffer has played out the output pulls no more (the sound server is not sent silence a
// hundred times a second) and says nobody hears the movie; the source's wake brings it back.
TEST(QtAudioOutput, MadeOnTheFirstSoundRestsWhileNothingSoundsAndWakesAgain) {
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty()) GTEST_SKIP() << "no pulseaudio";
    QTemporaryDir run;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", run.path().toUtf8());
    qunsetenv("PULSE_SERVER");
    auto pulse = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("pulseaudio"), args);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    };
    ASSERT_TRUE(
        pulse({"-n", "--daemonize=yes", "--exit-idle-time=-1", "--load=module-native-protocol-unix",
               "--load=module-null-sink sink_name=null", "--load=module-always-sink"}));
    auto source = std::make_shared<SwitchedSource>();
    std::vector<std::string> reports;
    {
        platform::QtAudioOutput out([&](const std::string& l) { reports.push_back(l); },
                                    KVADRIK_AUDIO_MODULE);
        out.setSource(source);
        EXPECT_FALSE(out.begun());
        EXPECT_FALSE(multimediaMapped());
        EXPECT_EQ(source->pulls, 0);

        source->start();
        EXPECT_TRUE(out.begun());
        // Held for the sink being made: the first sound is not let pass unheard meanwhile.
        EXPECT_TRUE(source->attached);
        ASSERT_TRUE(waitFor([&] { return source->attached && source->pulls > 0; }))
            << "no sound on the first wake";
        EXPECT_TRUE(multimediaMapped());

        source->on = false;
        ASSERT_TRUE(waitFor([&] { return !source->attached; }));
        const int resting = source->pulls;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(source->pulls, resting);
        source->start();
        EXPECT_TRUE(waitFor([&] { return source->attached && source->pulls > resting; }));
    }
    EXPECT_TRUE(reports.empty()) << reports.front();
    pulse({"--kill"});
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

}  // namespace
