#include "app/exitdeadline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

namespace {

// The end of the program, joining a thread whose service never answers (bounded, so that a
// deadline that failed to fire ends the test with another status instead of hanging it).
[[noreturn]] void endThatHangs(ExitDeadline& deadline, int status) {
    deadline.arm(status);
    std::promise<void> never;
    never.get_future().wait_for(std::chrono::seconds(20));
    std::exit(99);
}

TEST(ExitDeadlineDeathTest, AnEndThatHangsEndsAtTheLimitWithItsStatusAndSaysSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ExitDeadline deadline(std::chrono::milliseconds(100));
    EXPECT_EXIT(endThatHangs(deadline, 3), ::testing::ExitedWithCode(3),
                "^kvadrik: shutdown: not ended 100 ms after the files were written; ending "
                "without waiting further\n$");
}

// An end in time is left to finish its own way: the watch stops with it and never fires.
TEST(ExitDeadlineDeathTest, AnEndInTimeStopsTheWatch) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto endInTime = [] {
        {
            ExitDeadline deadline(std::chrono::milliseconds(100));
            deadline.arm(3);
        }
        // Well past the limit: a watch still running would end the process with 3 here.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::exit(0);
    };
    EXPECT_EXIT(endInTime(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
