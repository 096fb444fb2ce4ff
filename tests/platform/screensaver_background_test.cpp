#include "platform/linux/screensaver_background.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        answered = ready.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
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
    std::shared_future<void> ready = answer.get_future().share();
    bool answered = false;
    bool on = false;
    std::thread::id inhibitThread;
    std::mutex mutex;
    std::vector<std::string> calls;
};

// The program's end never waits on a bus that may not answer; only the saver's own end
// waits for what is still on its way.
TEST(BackgroundScreenSaver, NeitherInhibitNorReleaseWaitsForTheAnswer) {
    SlowSaver slow;
    {
        platform::BackgroundScreenSaver saver(slow);
        saver.inhibit();  // returns while the inner call still waits for its answer
        saver.release();  // so does this, and it comes after the answer
        {
            std::lock_guard lock(slow.mutex);
            EXPECT_TRUE(std::find(slow.calls.begin(), slow.calls.end(), "release") ==
                        slow.calls.end());
        }
        slow.answer.set_value();
        EXPECT_FALSE(saver.inhibited());  // waits for both
        EXPECT_TRUE(slow.answered);
        EXPECT_NE(slow.inhibitThread, std::this_thread::get_id());
        saver.inhibit();
    }
    EXPECT_TRUE(slow.on);  // the end waited for the last inhibit
    EXPECT_EQ(slow.calls, (std::vector<std::string>{"inhibit", "release", "inhibit"}));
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
