#include <gtest/gtest.h>
#include "Platform/Device/KernelInfo.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Input/TimeSinceStartup.h"

namespace
{
KernelTimeValue s_Wall = {0, 0};
KernelTimeValue s_Boot = {0, 0};
int s_BootReads = 0;

KernelTimeValue PinnedWall()
{
    return s_Wall;
}

bool PinnedBoot(KernelTimeValue& boot)
{
    ++s_BootReads;
    boot = s_Boot;
    return true;
}

class StartupTimeTest : public ::testing::Test
{
protected:
    void SetUp() override { SetKernelInfoOverrides(KernelInfoOverrides{&PinnedBoot, &PinnedWall, nullptr}); }
    void TearDown() override
    {
        SetKernelInfoOverrides(KernelInfoOverrides{});
        SetTimeSinceStartupFunction(nullptr);
    }
};
} // namespace

// The boot time is read again only after more than 33 ms; in between, a clock set back moves the
// result back with it, and after the re-read the boot time that moved with the clock is used.
TEST_F(StartupTimeTest, UptimeRereadsTheBootTimeAfterThirtyThreeMilliseconds)
{
    s_Boot = {1000, 900000};
    s_Wall = {1100, 100000};
    EXPECT_DOUBLE_EQ(99.2, GetUptimeSeconds());
    const int reads = s_BootReads;

    s_Wall = {1100, 133000}; // exactly 33 ms later: cached
    EXPECT_NEAR(99.233, GetUptimeSeconds(), 1e-9);
    EXPECT_EQ(reads, s_BootReads);

    s_Wall = {1100, 166001}; // 33.001 ms later: read again
    s_Boot = {1000, 800000};
    EXPECT_NEAR(99.366001, GetUptimeSeconds(), 1e-9);
    EXPECT_EQ(reads + 1, s_BootReads);
}

TEST_F(StartupTimeTest, TimeSinceStartupIsZeroFirstAndCountsFromThere)
{
    // Later than any wall clock another test set, so the first reading takes this boot time.
    s_Boot = {0, 0};
    s_Wall = {5000, 250000};
    iPhonePlayerRecordStartTime();
    s_Wall = {5000, 260000};
    EXPECT_NEAR(0.01, GetTimeSinceStartup(), 1e-9);
    s_Wall = {5002, 250000};
    EXPECT_NEAR(2.0, GetTimeSinceStartup(), 1e-9);
}
