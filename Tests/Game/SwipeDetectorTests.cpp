/*
 * Checks two swipe direction functions against a table of strokes, one test per row. Each row goes
 * through both, so a stroke of 29 pixels gives no direction with the threshold of 30 but still has
 * a raw one.
 */
#include <gtest/gtest.h>
#include "Game/SwipeDetector.h"

namespace
{
struct StrokeCase
{
    // The stroke runs from (ax, ay) to (bx, by) with y growing upwards: going from 100 to 60 in y
    // is down.
    float ax, ay, bx, by;
    int32_t withThreshold30; // DirectionWithThreshold(..., 30)
    int32_t raw;             // RawDirection
};

class SwipeDirectionTest : public ::testing::TestWithParam<StrokeCase>
{
};

TEST_P(SwipeDirectionTest, DominantAxisDecidesAndTheThresholdMustBeReached)
{
    const StrokeCase& c = GetParam();
    EXPECT_EQ(c.withThreshold30, SwipeDetector_DirectionWithThreshold(c.ax, c.ay, c.bx, c.by, 30.0f));
    EXPECT_EQ(c.raw, SwipeDetector_RawDirection(c.ax, c.ay, c.bx, c.by));
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, SwipeDirectionTest,
    ::testing::Values(StrokeCase{100, 100, 60, 110, kSwipeLeft, kSwipeLeft},     // 40 pixels left
                      StrokeCase{100, 100, 130, 100, kSwipeRight, kSwipeRight},  // exactly the threshold counts
                      StrokeCase{100, 100, 129, 100, kSwipeNone, kSwipeRight},   // one pixel short
                      StrokeCase{100, 100, 100, 60, kSwipeDown, kSwipeDown},
                      StrokeCase{100, 100, 140, 140, kSwipeUp, kSwipeUp},        // a tie is vertical
                      StrokeCase{100, 100, 60, 60, kSwipeDown, kSwipeDown},
                      StrokeCase{100, 100, 100, 100, kSwipeNone, kSwipeNone}));  // no movement
} // namespace
