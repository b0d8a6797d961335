/*
 * Checks the frame statistics: the render stopwatch, the resets, and saving and restoring through
 * a device. Time comes from a fake clock that the fixture installs before a test and removes
 * afterwards, so intervals are exact and no real time passes. The tests fill counters by hand,
 * call one operation and look at which groups were cleared, brought back or left alone.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The fake clock's reading, which the tests move by assignment. SetUp puts it back to 10 so that
// no test depends on where another left it.
double s_Now = 0.0;

double FakeNow()
{
    return s_Now;
}

class GfxDeviceStatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 10.0;
        SetTimeSinceStartupFunction(&FakeNow);
    }
    // Null takes the fake clock out again; otherwise later tests would read a time that stands
    // still.
    void TearDown() override { SetTimeSinceStartupFunction(nullptr); }
};

void ExpectDefaultLimits(const GfxDeviceStats& stats)
{
    EXPECT_EQ(64u, stats.limits.values[0]);
    EXPECT_EQ(64u, stats.limits.values[1]);
    EXPECT_EQ(4u, stats.limits.values[2]);
    EXPECT_EQ(4u, stats.limits.values[3]);
    EXPECT_EQ(4u, stats.limits.value5);
    EXPECT_EQ(0xC000u, stats.limits.value6);
    EXPECT_EQ(0u, stats.limits.value7);
}

TEST_F(GfxDeviceStatsTest, RenderTimeAddsTheIntervalToTheTotal)
{
    GfxDeviceStats stats;
    stats.renderTime = 1.0f;
    stats.BeginRenderTime();
    EXPECT_TRUE(stats.renderTimeRunning);
    // The interval is 10.0025 - 10.0 = 0.0025, added to the 1.0 already there.
    s_Now = 10.0025;
    stats.EndRenderTime();
    EXPECT_FALSE(stats.renderTimeRunning);
    EXPECT_FLOAT_EQ(1.0025f, stats.renderTime);

    // An end without a begin adds nothing (the start is stale).
    s_Now = 500.0;
    stats.EndRenderTime();
    EXPECT_FLOAT_EQ(1.0025f, stats.renderTime);
}

TEST_F(GfxDeviceStatsTest, ResetsClearTheirOwnSets)
{
    GfxDeviceStats stats;
    ExpectDefaultLimits(stats);
    // The flags combine: 100 bytes go to both sets, then 20 to the second alone, which ends with
    // 120 bytes in 2 buffers.
    stats.AddBufferMemory(GfxDeviceStats::kBufferMemoryFirst | GfxDeviceStats::kBufferMemorySecond, 100);
    stats.AddBufferMemory(GfxDeviceStats::kBufferMemorySecond, 20);
    EXPECT_EQ(100u, stats.buffers.bytes[0]);
    EXPECT_EQ(1u, stats.buffers.counts[0]);
    EXPECT_EQ(120u, stats.buffers.bytes[1]);
    EXPECT_EQ(2u, stats.buffers.counts[1]);
    stats.draws.drawCalls = 7;
    stats.drawTotal = 3;
    stats.client.count = 5;
    stats.furtherCounters[63] = 9;
    stats.renderTime = 2.0f;
    stats.limits.values[0] = 1;

    stats.ResetFrame();
    EXPECT_EQ(0u, stats.buffers.bytes[1]);
    EXPECT_EQ(0, stats.draws.drawCalls);
    EXPECT_EQ(0u, stats.drawTotal);
    EXPECT_EQ(0u, stats.client.count);
    EXPECT_EQ(0, stats.furtherCounters[63]);
    // A frame reset leaves the accumulated render time and the limits. The time is cleared by
    // ResetClientCounters further down.
    EXPECT_EQ(2.0f, stats.renderTime);
    EXPECT_EQ(1u, stats.limits.values[0]);

    stats.client.values[1] = 4;
    stats.ResetClientCounters();
    EXPECT_EQ(0u, stats.client.values[1]);
    EXPECT_EQ(0.0f, stats.renderTime);
}

TEST_F(GfxDeviceStatsTest, DeviceRestoreBringsBackCountersButNotLimitsOrStopwatch)
{
    RecordingGfxDevice device;
    GfxDeviceStats& stats = device.GetFrameStatsForUpdate();
    ExpectDefaultLimits(stats);
    stats.draws.drawCalls = 3;
    stats.client.count = 2;
    stats.travellingValue = 6;
    stats.renderTime = 0.5f;
    device.SaveFrameStats();
    EXPECT_EQ(3, device.GetSavedFrameStats().draws.drawCalls);

    // Every value differs from the saved one, so whatever restore brings back can be told from
    // what it leaves.
    stats.draws.drawCalls = 10;
    stats.client.count = 9;
    stats.travellingValue = 1;
    stats.renderTime = 0.75f;
    stats.limits.value5 = 99;
    // Started after the save, so a restore that copied the whole structure would stop the clock
    // and lose its start at 10.0.
    device.BeginFrameStats();
    device.RestoreFrameStats();
    EXPECT_EQ(3, stats.draws.drawCalls);
    EXPECT_EQ(2u, stats.client.count);
    EXPECT_EQ(6u, stats.travellingValue);
    // The accumulated time returns to the saved 0.5, although the running flag and start time stay
    // as they are.
    EXPECT_EQ(0.5f, stats.renderTime);
    EXPECT_EQ(99u, stats.limits.value5);
    EXPECT_TRUE(stats.renderTimeRunning);
    EXPECT_EQ(10.0, stats.renderTimeStart);

    // The device's reset keeps the accumulated time.
    device.ResetFrameStats();
    EXPECT_EQ(0, stats.draws.drawCalls);
    EXPECT_EQ(0.5f, stats.renderTime);
}
} // namespace
