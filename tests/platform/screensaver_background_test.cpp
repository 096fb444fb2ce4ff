#include "platform/linux/screensaver_background.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A screen saver whose inhibit is answered only when the test says so, as a session bus
// that is slow to answer.
class SlowSaver : public platform::ScreenSaver {
  public:
    void inhibit() override {
        record("inhibit");
        inhibitThread = std::this_thread::get_id();
        // Bounded, so that a wrapper that waited here itself fails instead of hanging.
        answered =
            answer.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        on = true;
    }
    void release() override {
        record("release");
        on = false;
    }
    bool inhibited() const override { return on; }

    void record(const char* call) {
        std::lock_guard lock(mutex);
        calls.emplace_back(call);
    }

    std::promise<void> answer;
    bool answered = false;
    bool on = false;
    std::thread::id inhibitThread;
    std::mutex mutex;
    std::vector<std::string> calls;
};

TEST(BackgroundScreenSaver, StartUpDoesNotWaitForTheAnswerAndShutdownDoes) {
    SlowSaver slow;
    {
        platform::BackgroundScreenSaver saver(slow);
        saver.inhibit();  // returns while the inner call still waits for its answer
        slow.answer.set_value();
        EXPECT_TRUE(saver.inhibited());  // waits for the answer
        EXPECT_TRUE(slow.answered);
        EXPECT_NE(slow.inhibitThread, std::this_thread::get_id());
        saver.release();
        EXPECT_FALSE(saver.inhibited());
    }
    EXPECT_EQ(slow.calls, (std::vector<std::string>{"inhibit", "release"}));
}

TEST(BackgroundScreenSaver, AReleaseRightAfterTheInhibitComesAfterIt) {
    SlowSaver slow;
    platform::BackgroundScreenSaver saver(slow);
    saver.inhibit();
    std::thread answerLater([&] {
        std::this_thread::yield();
        slow.answer.set_value();
    });
    saver.release();
    answerLater.join();
    EXPECT_FALSE(saver.inhibited());
    EXPECT_EQ(slow.calls, (std::vector<std::string>{"inhibit", "release"}));
}

}  // namespace
