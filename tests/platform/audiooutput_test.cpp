/*
 * Runs the audio output where it cannot play and checks that it reports this once and leaves its
 * source alone. The report callback fills a list under a mutex and signals the waiting test, while
 * the source counts the pulls and remembers whether it was attached.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/linux/audiooutput_qt.h"

namespace {

// The members are atomic so that the test can read them whichever thread the output calls from.
struct CountingSource : platform::SoundSource {
    std::atomic<int> pulls{0};
    std::atomic<bool> attached{false};
    void pull(int16_t* stereo, int frames) override {
        std::fill(stereo, stereo + 2 * frames, int16_t{0});
        ++pulls;
    }
    void setDelay(int) override {}
    void setAttached(bool on) override { attached = on; }
};

// Without a sound server to reach, or without the output's module, the output says so once
// and never takes the sound, so the movie plays silently on the clock; nothing blocks and
// nothing crashes.
TEST(QtAudioOutput, WithoutASoundServerOrItsModuleReportsOnceAndStaysDetached) {
    QTemporaryDir empty;
    // Both variables must point into the empty directory before an output is made, or it could
    // find a real sound server.
    qputenv("XDG_RUNTIME_DIR", empty.path().toUtf8());
    qputenv("PULSE_SERVER", (empty.path() + "/none").toUtf8());
    const struct {
        std::string module;
        const char* says;
    } cases[] = {
        {KVADRIK_AUDIO_MODULE, "silently"},
        {(empty.path() + "/kvadrik-audio.so").toStdString(), "cannot be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        std::mutex m;
        std::condition_variable reported;
        std::vector<std::string> lines;
        auto source = std::make_shared<CountingSource>();
        {
            platform::QtAudioOutput out(
                [&](const std::string& l) {
                    std::lock_guard lock(m);
                    lines.push_back(l);
                    reported.notify_all();
                },
                c.module);
            out.setSource(source);
            out.setLevel({100, 200});
            // The level must read back as set even though no sink takes it.
            EXPECT_EQ(out.level(), (platform::AudioLevel{100, 200}));
            // Declared after the output, this lock is released before the output's destructor
            // runs, also when the assertion returns early.
            std::unique_lock lock(m);
            ASSERT_TRUE(reported.wait_for(lock, std::chrono::seconds(30), [&] {
                return !lines.empty();
            })) << "no report";
        }
        // Counted once the output is gone, so a second report made as late as its destruction
        // would fail here too.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("silently"), std::string::npos) << lines[0];
        EXPECT_FALSE(source->attached);
        EXPECT_EQ(source->pulls, 0);
    }
}

}  // namespace
