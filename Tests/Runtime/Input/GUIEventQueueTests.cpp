/*
 * Checks a queue of GUI events that is stored in fixed-size blocks: which types it accepts,
 * first-in first-out order, erasing, searching by display, and how much storage it keeps. Each
 * test fills its own queue through MakeEvent and gives events distinct types, so that the type
 * doubles as a serial number when order is checked. Block count and start index are checked as
 * well, since they show whether memory is given back.
 */
#include "Runtime/Input/GUIEventQueue.h"
#include <cstring>
#include <gtest/gtest.h>

namespace
{
// A null command leaves the event without a name, and GetCommandName then returns null.
GUIEvent MakeEvent(int32_t type, int32_t display, const char* command = nullptr)
{
    GUIEvent event;
    event.m_Type = type;
    event.m_DisplayIndex = display;
    event.SetCommandName(command);
    return event;
}

TEST(GUIEventQueueTest, PushDropsOnlyTheUnconsumedTypes)
{
    const struct
    {
        int32_t type;
        bool queued;
    } cases[] = {{0, true}, {8, true}, {9, false}, {10, false}, {11, false}, {12, true}, {15, false},
                 {16, false}, {17, true}, {20, false}, {21, false}, {22, true}, {1000, true}, {-1, true}};
    for (const auto& c : cases)
    {
        GUIEventQueue queue;
        queue.Push(MakeEvent(c.type, 0));
        EXPECT_EQ(queue.Count(), c.queued ? 1 : 0) << "type " << c.type;
    }
}

TEST(GUIEventQueueTest, PopFrontIsFirstInFirstOutAndCopiesTheCommandName)
{
    GUIEventQueue queue;
    GUIEvent out = MakeEvent(99, 7, "untouched");
    // Popping from an empty queue returns false and must leave the output event as it was.
    EXPECT_FALSE(queue.PopFront(out));
    EXPECT_EQ(out.m_Type, 99);
    EXPECT_STREQ(out.GetCommandName(), "untouched");

    {
        GUIEvent pushed = MakeEvent(14, 1, "Copy");
        queue.Push(pushed);
        // Changed after the push: the queue must hold its own copy of the text, so "Copy" is what
        // comes out.
        pushed.SetCommandName("Changed");
    }
    queue.Push(MakeEvent(4, 2));
    ASSERT_TRUE(queue.PopFront(out));
    EXPECT_EQ(out.m_Type, 14);
    EXPECT_STREQ(out.GetCommandName(), "Copy");
    ASSERT_TRUE(queue.PopFront(out));
    EXPECT_EQ(out.m_Type, 4);
    // The output event still held "Copy", so popping an event without a name has to clear the old
    // one.
    EXPECT_EQ(out.GetCommandName(), nullptr);
    EXPECT_FALSE(queue.PopFront(out));
}

// Each round adds 50 and takes 40, so the contents creep forward through the blocks and 200 of the
// 1000 events remain at the end.
TEST(GUIEventQueueTest, LongRunKeepsOrderAndAtMostOneSpareFrontBlock)
{
    GUIEventQueue queue;
    int32_t next = 0;
    int32_t expected = 0;
    GUIEvent out;
    for (int32_t round = 0; round < 20; ++round)
    {
        for (int32_t i = 0; i < 50; ++i)
            queue.Push(MakeEvent(100 + next++, 0));
        for (int32_t i = 0; i < 40; ++i)
        {
            ASSERT_TRUE(queue.PopFront(out));
            ASSERT_EQ(out.m_Type, 100 + expected++);
            // Without dropping used blocks at the front, the start index would climb to 800.
            ASSERT_LT(queue.GetStartIndex(), 2 * GUIEventQueue::kBlockSize);
        }
    }
    ASSERT_EQ(queue.Count(), next - expected);
    for (int32_t i = 0; i < queue.Count(); ++i)
        ASSERT_EQ(queue.At(i).m_Type, 100 + expected + i);
}

TEST(GUIEventQueueTest, EraseAtRemovesFromEitherSide)
{
    const struct
    {
        // Both ends, their neighbourhood and the two middle positions, so that the gap is closed
        // from either side.
        int32_t index;
    } cases[] = {{0}, {1}, {4}, {5}, {9}};
    for (const auto& c : cases)
    {
        GUIEventQueue queue;
        for (int32_t i = 0; i < 10; ++i)
            queue.Push(MakeEvent(100 + i, 0, i % 2 == 0 ? "even" : nullptr));
        queue.EraseAt(c.index);
        ASSERT_EQ(queue.Count(), 9);
        for (int32_t i = 0, value = 0; i < 9; ++i, ++value)
        {
            // Steps over the erased event. With index 4 erased, position 3 still holds 103 and
            // position 4 now holds 105. Names sit on even values, so they must move along with
            // their events.
            if (value == c.index)
                ++value;
            EXPECT_EQ(queue.At(i).m_Type, 100 + value) << "erase " << c.index;
            EXPECT_EQ(queue.At(i).GetCommandName() != nullptr, value % 2 == 0);
        }
    }
}

// Display 0 has types 1 and 3, and the later one wins. An empty queue and a display without events
// both give null.
TEST(GUIEventQueueTest, FindLastForDisplayReturnsTheNewest)
{
    GUIEventQueue queue;
    EXPECT_EQ(queue.FindLastForDisplay(0), nullptr);
    queue.Push(MakeEvent(1, 0));
    queue.Push(MakeEvent(2, 1));
    queue.Push(MakeEvent(3, 0));
    queue.Push(MakeEvent(4, 2));
    ASSERT_NE(queue.FindLastForDisplay(0), nullptr);
    EXPECT_EQ(queue.FindLastForDisplay(0)->m_Type, 3);
    EXPECT_EQ(queue.FindLastForDisplay(1)->m_Type, 2);
    EXPECT_EQ(queue.FindLastForDisplay(5), nullptr);
}

TEST(GUIEventQueueTest, ClearKeepsAtMostTwoBlocksAndStartsInTheirMiddle)
{
    const struct
    {
        int32_t pushes;
        int32_t blocks;
        int32_t start;
    } cases[] = {{1, 1, 32}, {64, 1, 32}, {65, 2, 64}, {300, 2, 64}};
    for (const auto& c : cases)
    {
        GUIEventQueue queue;
        for (int32_t i = 0; i < c.pushes; ++i)
            queue.Push(MakeEvent(1, 3, "Paste"));
        queue.Clear();
        EXPECT_EQ(queue.Count(), 0);
        EXPECT_EQ(queue.FindLastForDisplay(3), nullptr);
        EXPECT_EQ(queue.GetBlockCount(), c.blocks) << c.pushes;
        EXPECT_EQ(queue.GetStartIndex(), c.start) << c.pushes;
        // Still usable from the middle.
        queue.Push(MakeEvent(5, 0));
        queue.Push(MakeEvent(6, 0));
        GUIEvent out;
        ASSERT_TRUE(queue.PopFront(out));
        EXPECT_EQ(out.m_Type, 5);
    }
}

TEST(GUIEventQueueTest, ProcessQueueIsOneObject)
{
    // Compares addresses, not contents: repeated calls must return the same object.
    EXPECT_EQ(&GetCurrentEventState(), &GetCurrentEventState());
}
} // namespace
