/*
 * Draws repeatedly from the integer and float ranges and checks that each value stays within its
 * bounds. The tests set no seed and do not look at how values are spread, so they can reveal a
 * value out of range but not a skewed one.
 */
#include <gtest/gtest.h>
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Random.h"

namespace
{
struct IntRangeCase
{
    int32_t min;
    int32_t max;
    int32_t lowest;
    int32_t highest;
};

// The integer overload has its own engine call: the maximum is excluded, and reversed bounds give
// (max, min].
TEST(Random, IntegerRangeStaysWithinItsBounds)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // Reversed bounds shift the excluded end: 10, 0 yields 1 to 10, not 0 to 9. Equal bounds
    // return that value.
    const IntRangeCase cases[] = {{0, 10, 0, 9}, {10, 0, 1, 10}, {7, 7, 7, 7}, {-3, -1, -3, -2}, {5, 6, 5, 5}};
    for (const IntRangeCase& c : cases)
    {
        for (int i = 0; i < 1000; ++i)
        {
            const int32_t value = Random_Range(c.min, c.max);
            ASSERT_GE(value, c.lowest) << c.min << " " << c.max;
            ASSERT_LE(value, c.highest) << c.min << " " << c.max;
        }
    }
}

TEST(Random, FloatRangeStaysWithinItsBounds)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    for (int i = 0; i < 1000; ++i)
    {
        // Unlike the integer form, the upper bound is accepted as a result here.
        const float unit = Random_Range(0.0f, 1.0f);
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        const float reversed = Random_Range(4.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 4.0f);
        ASSERT_FLOAT_EQ(Random_Range(2.5f, 2.5f), 2.5f);
    }
}
} // namespace
