/*
 * Tests recording and looking up animator frames. Each frame stores its own number as controller
 * memory, so a test can tell which frame sits in a slot or was selected for a time.
 */
#include "Runtime/Animation/AvatarPlayback.h"
#include <gtest/gtest.h>
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Returns -1 for a missing frame or one without data. Recorded numbers start at 1, so the two
// cannot be confused.
int32_t FrameNumber(const AvatarPlayback& recorder, int32_t index)
{
    const AvatarPlayback::Frame* frame = recorder.GetFrame(index);
    if (frame == nullptr || frame->controllerMemory.data == nullptr)
        return -1;
    return *static_cast<const int32_t*>(frame->controllerMemory.data);
}

void Record(AvatarPlayback& recorder, int32_t number, float delta)
{
    recorder.RecordFrame(&number, sizeof(number), nullptr, 0, delta);
}
} // namespace

TEST(AvatarPlaybackTest, ARingOfThreeKeepsTheLastThreeFrames)
{
    AvatarPlayback recorder;
    recorder.Configure(3);
    for (int32_t frame = 1; frame <= 5; ++frame)
        Record(recorder, frame, 0.5f);
    // Frames 1 to 3 fill slots 0 to 2, then 4 replaces slot 0 and 5 replaces slot 1, which leaves
    // 3 as the oldest in slot 2.
    EXPECT_EQ(3, FrameNumber(recorder, 2));
    EXPECT_EQ(4, FrameNumber(recorder, 0));
    EXPECT_EQ(5, FrameNumber(recorder, 1));
    EXPECT_EQ(2, recorder.GetStartIndex()) << "the oldest surviving frame";
    EXPECT_EQ(1, recorder.GetStopIndex());
    EXPECT_EQ(1, recorder.GetCursorIndex());
    // The first frame stands at time 0, so five frames span four steps of 0.5.
    EXPECT_EQ(2.0f, recorder.GetCursorTime());
}

TEST(AvatarPlaybackTest, RecordingUnconfiguredLogsAndKeepsNothing)
{
    AvatarPlayback recorder;
    TestLogRecorder log;
    Record(recorder, 1, 0.5f);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Could not record Animator. Frame allocation has failed.", log.Entries()[0].message);
    EXPECT_EQ(-1, recorder.GetStartIndex());
    EXPECT_EQ(-1.0f, recorder.GetCursorTime());
    EXPECT_EQ(-1.0f, recorder.GetStopTime());
}

TEST(AvatarPlaybackTest, LookUpsClampToTheRecordedRange)
{
    AvatarPlayback recorder;
    // Size 0 still records and does not drop any of the four frames below, unlike a recorder that
    // was never configured.
    recorder.Configure(0);
    AvatarPlayback::Blob memory, values;
    EXPECT_EQ(0.0f, recorder.PlaybackFrame(memory, values, 1.0f)) << "nothing recorded";
    Record(recorder, 1, 0.0f);   // t 0
    Record(recorder, 2, 0.25f);  // t 0.25
    Record(recorder, 3, 0.0f);   // t 0.25 again
    Record(recorder, 4, 0.5f);   // t 0.75
    // A lookup picks the last frame at or before the time: 0.5 gives the frame at 0.25, and of the
    // two at 0.25 the later one wins. Times outside the range give the first or last frame.
    const struct
    {
        float time;
        float selected;
        int32_t frame;
    } cases[] = {{-1.0f, 0.0f, 1}, {0.1f, 0.0f, 1}, {0.25f, 0.25f, 3}, {0.5f, 0.25f, 3}, {9.0f, 0.75f, 4}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.selected, recorder.PlaybackFrame(memory, values, c.time)) << c.time;
        ASSERT_NE(nullptr, memory.data);
        EXPECT_EQ(c.frame, *static_cast<const int32_t*>(memory.data)) << c.time;
        EXPECT_EQ(nullptr, values.data);
    }
}
