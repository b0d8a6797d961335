/*
 * Steps a MediaClock by hand and checks when its timers and posted work run.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/Media/MediaClock.h"

namespace
{
TEST(MediaClockTest, TimersFireInTimeOrderAtTheirOwnTimes)
{
    MediaClock clock;
    std::vector<double> fired;
    clock.AddTimer(0.5, 0.0, [&] { fired.push_back(clock.Now()); });
    // Repeats every 0.3 from 0.2: it fires at 0.2, 0.5 and 0.8, and 1.1 lies past the advance.
    clock.AddTimer(0.2, 0.3, [&] { fired.push_back(clock.Now()); });
    clock.Advance(1.0);
    EXPECT_EQ((std::vector<double>{0.2, 0.5, 0.5, 0.8}), fired);
    EXPECT_DOUBLE_EQ(1.0, clock.Now());
}

TEST(MediaClockTest, WorkPostedWhileAdvancingWaitsForTheNextAdvanceAndCancelledTimersNeverFire)
{
    MediaClock clock;
    int outer = 0;
    int inner = 0;
    clock.Post([&] {
        ++outer;
        clock.Post([&] { ++inner; });
    });
    // Adds 100 so that a run after cancelling would show in inner.
    const uint64_t cancelled = clock.AddTimer(0.0, 0.0, [&] { inner += 100; });
    clock.CancelTimer(cancelled);
    EXPECT_EQ(0, outer);
    clock.Advance(0.0);
    EXPECT_EQ(1, outer);
    EXPECT_EQ(0, inner);
    clock.Advance(0.0);
    EXPECT_EQ(1, inner);
    EXPECT_EQ(0u, clock.GetTimerCount());
}
} // namespace
