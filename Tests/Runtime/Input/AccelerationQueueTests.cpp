/*
 * Checks how acceleration samples are grouped by frame, capped and reset. The fixture tests feed
 * the global queue, whose frames follow the touch table, while one test passes frame numbers to a
 * queue of its own.
 */
#include "Runtime/Input/AccelerationQueue.h"
#include <gtest/gtest.h>
#include "Runtime/Input/TouchTable.h"

namespace
{
// The global queue outlives each test, so it is emptied on both sides, by the same call that
// handles the loss of focus.
class AccelerationQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetTouchesOnFocusLoss(); }
    void TearDown() override { ResetTouchesOnFocusLoss(); }
};
} // namespace

TEST_F(AccelerationQueueTest, AFrameKeepsAtMostItsFirst120Samples)
{
    for (int32_t i = 0; i < 130; ++i)
        QueueAccelerationEvent(static_cast<float>(i), 0.0f, 0.0f, 1.0 + i * 0.001);
    ASSERT_EQ(AccelerationQueue::kMaxAccelerationEvents, GetAccelerationQueue().GetCount());
    AccelerationEvent last;
    // Samples 0 to 119 are kept and the last ten dropped, so the final index holds the value 119.
    ASSERT_TRUE(GetAccelerationQueue().GetEvent(119, last));
    EXPECT_EQ(119.0f, last.x);
    // A dropped sample is still the latest reading.
    float acceleration[3];
    GetAccelerationQueue().GetLastAcceleration(acceleration);
    EXPECT_EQ(129.0f, acceleration[0]);
}

TEST(AccelerationQueueFrameTest, TheNextFrameStartsEmptyAndDeltasRunAcrossFrames)
{
    AccelerationQueue queue;
    queue.Queue(0.1f, 0.2f, 0.3f, 2.0, 7);
    queue.Queue(0.4f, 0.5f, 0.6f, 2.25, 7);
    AccelerationEvent events[3];
    ASSERT_EQ(2, queue.CopyEvents(events, 3));
    // The very first sample has no predecessor to measure from, so its delta is 0.
    EXPECT_EQ(0.0f, events[0].deltaTime);
    EXPECT_FLOAT_EQ(0.25f, events[1].deltaTime);

    // Frame 8 discards both samples of frame 7 but not the time of the latest: 2.75 - 2.25 = 0.5.
    queue.Queue(1.0f, 0.0f, 0.0f, 2.75, 8);
    ASSERT_EQ(1, queue.CopyEvents(events, 3));
    EXPECT_EQ(1.0f, events[0].x);
    EXPECT_FLOAT_EQ(0.5f, events[0].deltaTime);
}

TEST_F(AccelerationQueueTest, SamplesAreGroupedByTheTouchStepsFrames)
{
    QueueAccelerationEvent(0.1f, 0.0f, 0.0f, 5.0);
    QueueAccelerationEvent(0.2f, 0.0f, 0.0f, 5.1);
    EXPECT_EQ(2, GetAccelerationQueue().GetCount());
    // Ends the touch frame, so the next sample opens a new group and the two before it are gone.
    GetTouchTable().Commit();
    QueueAccelerationEvent(0.3f, 0.0f, 0.0f, 5.2);
    AccelerationEvent event;
    ASSERT_EQ(1, GetAccelerationQueue().GetCount());
    ASSERT_TRUE(GetAccelerationQueue().GetEvent(0, event));
    EXPECT_EQ(0.3f, event.x);
}

TEST_F(AccelerationQueueTest, FocusLossEmptiesTheQueueAndTheLastAcceleration)
{
    QueueAccelerationEvent(0.5f, 0.5f, 0.5f, 3.0);
    ResetTouchesOnFocusLoss();
    float acceleration[3];
    GetAccelerationQueue().GetLastAcceleration(acceleration);
    EXPECT_EQ(0, GetAccelerationQueue().GetCount());
    EXPECT_EQ(0.0f, acceleration[0]);
}
