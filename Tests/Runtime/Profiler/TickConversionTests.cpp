/*
 * Checks the conversion of clock ticks into scaled units and seconds, using a process-wide ratio
 * of numerator to denominator. Tests set a ratio, convert and compare; the fixture applies the
 * platform's ratio before each test and puts it back after.
 */
#include "Runtime/Profiler/TickConversion.h"
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Every test leaves the process-wide timebase as start-up set it.
class TickConversion : public ::testing::Test
{
protected:
    void SetUp() override { RunStaticInitializers(); }
    void TearDown() override
    {
        // The ratio is asked from the platform again instead of being saved in SetUp, so restoring
        // it does not depend on what the test set.
        const AbsoluteTimebase timebase = GetAbsoluteTimebase();
        SetTicksTimebase(timebase.numerator, timebase.denominator);
    }
};

// Expected is ticks times numerator divided by denominator, rounded down. With 125/3, one tick
// gives 41.67 and so 41, while three ticks give exactly 125.
struct ScaledCase
{
    uint32_t numerator;
    uint32_t denominator;
    uint64_t ticks;
    uint64_t expected;
};
} // namespace

TEST_F(TickConversion, StartUpTakesThePlatformTimebase)
{
    const AbsoluteTimebase platform = GetAbsoluteTimebase();
    EXPECT_EQ(GetTicksTimebase().numerator, platform.numerator);
    EXPECT_EQ(GetTicksTimebase().denominator, platform.denominator);
    EXPECT_EQ(TicksToScaledUnits(1000), 1000u * platform.numerator / platform.denominator);
}

TEST_F(TickConversion, ScaledUnitsAreExact)
{
    const ScaledCase cases[] = {
        {125, 3, 3, 125},
        {125, 3, 1, 41}, // truncates
        {125, 3, 0, 0},
        {1, 1, UINT64_MAX, UINT64_MAX},
        // The product exceeds 64 bits although the result does not.
        {125, 128, uint64_t(1) << 60, uint64_t(125) << 53},
        {4000000000u, 4000000000u, UINT64_MAX, UINT64_MAX},
        {7, 0, 12345, 0}, // no ratio: 0
    };
    // For 2^60 ticks at 125/128 the product needs 67 bits, yet the result is 125 times 2^53.
    // Multiplying in 64 bits would lose the top of it.
    for (const ScaledCase& c : cases)
    {
        SetTicksTimebase(c.numerator, c.denominator);
        EXPECT_EQ(TicksToScaledUnits(c.ticks), c.expected)
            << c.numerator << "/" << c.denominator << " ticks " << c.ticks;
    }
}

TEST_F(TickConversion, SecondsUseTheRatioInDouble)
{
    SetTicksTimebase(125, 3);
    // Scaled units are nanoseconds, hence the factor 1e-9. At 125/3, 24000000 ticks make
    // 1000000000 ns, which is one second.
    EXPECT_DOUBLE_EQ(GetTicksTimebase().secondsPerTick, 125.0 / 3.0 * 1e-9);
    EXPECT_DOUBLE_EQ(TicksToSeconds(3), 1.25e-7);
    EXPECT_DOUBLE_EQ(TicksToSeconds(24000000), 1.0);
    SetTicksTimebase(1, 1);
    EXPECT_DOUBLE_EQ(TicksToSeconds(1500000000), 1.5);
}

TEST_F(TickConversion, ZeroDenominatorGivesZeroSecondsNotInfinity)
{
    SetTicksTimebase(125, 0);
    EXPECT_EQ(TicksToScaledUnits(3), 0u);
    EXPECT_EQ(TicksToSeconds(3), 0.0);
    // Zero over zero would be NaN in floating point, a different failure from the infinity of 125
    // over 0, so it is tried separately.
    SetTicksTimebase(0, 0);
    EXPECT_FALSE(std::isnan(TicksToSeconds(0)));
}
