/*
 * Drives toolkit timers from a manual clock, so that intervals pass without waiting and firing
 * times can be compared exactly. Each handler records the clock's time while it runs, which shows
 * that the clock stops at each due moment instead of jumping to the end of the advance.
 */
#include <gtest/gtest.h>

#include "print.h"

#include <QStringList>

#include "platform/fakes/manualclock.h"
#include "platform/toolkit/timer.h"

namespace {

TEST(ManualClock, FiresDueTimersInOrderEachAtItsOwnMoment) {
    platform::ManualClock clock(1000);
    QStringList log;
    tk::Timer monitor(clock, "Timer1"), idle(clock, "Timer2");
    monitor.Tick = [&] { log << QStringLiteral("m%1").arg(clock.nowMs()); };
    idle.Tick = [&] { log << QStringLiteral("i%1").arg(clock.nowMs()); };
    idle.setInterval(60);
    monitor.setInterval(30);
    // Both timers are due at 1060, but monitor was rearmed at 1030, after idle's start at 1000, so
    // idle goes first.
    clock.advance(125);
    EXPECT_EQ(log, (QStringList{"m1030", "i1060", "m1060", "m1090", "i1120", "m1120"}))
        << "a tie goes to the timer that was started (or fired) first";
    EXPECT_EQ(clock.nowMs(), 1125);
}

TEST(Timer, SettingTheIntervalRestartsTheCountAndZeroStopsIt) {
    platform::ManualClock clock;
    tk::Timer probe(clock, "Timer3");
    std::vector<int64_t> fired;
    probe.Tick = [&] {
        fired.push_back(clock.nowMs());
        probe.setInterval(0);  // one shot, as the rate probe does
    };
    probe.setInterval(1000);
    clock.advance(700);
    probe.setInterval(1000);  // a new start: the probe waits a full second again
    clock.advance(2000);
    EXPECT_EQ(fired, (std::vector<int64_t>{1700}));
    EXPECT_FALSE(probe.running());
    EXPECT_EQ(clock.activeTimers(), 0);

    probe.Tick = [&] { fired.push_back(clock.nowMs()); };
    probe.setInterval(100);
    probe.setEnabled(false);
    clock.advance(500);
    probe.setEnabled(true);
    // Enabling at 3200 starts a full interval, hence 3300 and 3400; the advance ends at 3450.
    clock.advance(250);
    EXPECT_EQ(fired, (std::vector<int64_t>{1700, 3300, 3400}));
}

TEST(Timer, DestroyingATimerStopsIt) {
    platform::ManualClock clock;
    int n = 0;
    {
        tk::Timer t(clock, "T");
        t.Tick = [&] { ++n; };
        t.setInterval(10);
        // Ticks fall at 10 and 20; the third, due at 30, must not come once the timer is gone.
        clock.advance(25);
    }
    clock.advance(100);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(clock.activeTimers(), 0);
}

}  // namespace
