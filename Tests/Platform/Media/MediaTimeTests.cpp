/*
 * Checks arithmetic on times held as a value over a timescale, so that 300 / 30 is 10 seconds. It
 * covers division with its zero and overflow cases, then adding, multiplying and comparing across
 * timescales, and rounding from seconds.
 */
#include <gtest/gtest.h>
#include <limits>
#include "Platform/Media/MediaTime.h"

namespace
{
TEST(MediaTimeTest, DividingScalesTheTimescaleAndFallsBackWhereItCannot)
{
    struct Case
    {
        MediaTime time;
        int32_t divisor;
        MediaTime expected;
    };
    // Halving 300 / 30 doubles the timescale and leaves the value alone. Dividing by zero gives
    // the infinity of the value's sign, and 0 / 0 is invalid.
    const Case cases[] = {
        {MediaTimeMake(300, 30), 2, MediaTimeMake(300, 60)},
        {MediaTimeMake(5, 1), 0, MediaTimePositiveInfinity()},
        {MediaTimeMake(-5, 1), 0, MediaTimeNegativeInfinity()},
        {MediaTimeMake(0, 1), 0, MediaTimeInvalid()},
        {MediaTimePositiveInfinity(), 2, MediaTimePositiveInfinity()},
    };
    for (const Case& c : cases)
    {
        const MediaTime got = MediaTimeDividedBy(c.time, c.divisor);
        EXPECT_EQ(c.expected.IsValid(), got.IsValid()) << c.time.value << "/" << c.divisor;
        EXPECT_EQ(0, MediaTimeCompare(c.expected, got)) << c.time.value << "/" << c.divisor;
    }
    // A timescale that would overflow: the value is scaled instead (7 × 1/4 rounds to 2).
    const MediaTime scaled = MediaTimeDividedBy(MediaTimeMake(7, 1000000000), 4);
    // 1000000000 * 4 does not fit a signed 32-bit timescale, so the timescale stays and the value
    // takes the division.
    EXPECT_EQ(2, scaled.value);
    EXPECT_EQ(1000000000, scaled.timescale);
}

TEST(MediaTimeTest, ArithmeticAndComparisonStayExactAcrossTimescales)
{
    // 1/3 + 1/6 = 1/2 exactly, where doubles would not compare equal after more steps.
    const MediaTime half = MediaTimeAdd(MediaTimeMake(1, 3), MediaTimeMake(1, 6));
    EXPECT_EQ(0, MediaTimeCompare(half, MediaTimeMake(1, 2)));
    // One part in a billion below 1 still compares as less.
    EXPECT_EQ(-1, MediaTimeCompare(MediaTimeMake(999999999, 1000000000), MediaTimeMake(1, 1)));
    EXPECT_EQ(1, MediaTimeCompare(MediaTimePositiveInfinity(), MediaTimeMake(std::numeric_limits<int64_t>::max(), 1)));
    EXPECT_EQ(0, MediaTimeCompare(MediaTimeMultiply(MediaTimeMake(75, 600), 4), MediaTimeMake(1, 2)));
    // The ratio is 10 / 2.5, which is 4.
    EXPECT_EQ(0, MediaTimeCompare(MediaTimeMultiplyByRatio(MediaTimeMake(1, 1), MediaTimeMake(10, 1), MediaTimeMake(5, 2)),
                                  MediaTimeMake(4, 1)));
    // Whole seconds round halves away from zero.
    EXPECT_EQ(3, MediaTimeMakeWithSeconds(2.7, 1).value);
    EXPECT_EQ(-3, MediaTimeMakeWithSeconds(-2.5, 1).value);
}
} // namespace
