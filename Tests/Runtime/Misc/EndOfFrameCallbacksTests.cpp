#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Triggers completed so far; a callback run by the trigger numbered k (from 0) reads k.
std::atomic<int> s_TriggersDone{0};

struct QueuedEntry
{
    bool nextFrame = false;
    int doneBefore = 0;
    int doneAfter = 0;
    int ranAt = -1;
};

void RecordTrigger(void* data)
{
    static_cast<QueuedEntry*>(data)->ranAt = s_TriggersDone.load(std::memory_order_acquire);
}

void Trigger()
{
    TriggerEndOfFrameCallbacks();
    s_TriggersDone.fetch_add(1, std::memory_order_release);
}
} // namespace

// A thread queues while the main thread triggers. Each entry belongs to the first trigger that swaps the
// queues after it was queued (one later with nextFrame): so, in the order the thread queued them, the
// frames they belong to never go back, and each lies between the triggers done around its queueing.
TEST(EndOfFrameCallbacksTest, EntriesQueuedWhileTriggeringRunInTheFrameTheyWereQueuedFor)
{
    Trigger();
    Trigger();
    // Enough entries that, without the one step, some are queued across a swap in nearly every run.
    std::vector<QueuedEntry> entries(1000000);
    std::atomic<bool> queued{false};
    std::thread producer(
        [&]
        {
            for (size_t i = 0; i < entries.size(); ++i)
            {
                QueuedEntry& entry = entries[i];
                entry.nextFrame = i % 3 == 0;
                entry.doneBefore = s_TriggersDone.load(std::memory_order_acquire);
                QueueEndOfFrameFunction(RecordTrigger, &entry, entry.nextFrame);
                entry.doneAfter = s_TriggersDone.load(std::memory_order_acquire);
            }
            queued.store(true, std::memory_order_release);
        });
    while (!queued.load(std::memory_order_acquire))
        Trigger();
    producer.join();
    Trigger();
    Trigger();

    int previousFrame = 0;
    int outOfOrder = 0;
    int outOfRange = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const QueuedEntry& entry = entries[i];
        ASSERT_NE(-1, entry.ranAt) << "entry " << i << " never ran";
        const int frame = entry.ranAt - (entry.nextFrame ? 1 : 0);
        if (frame < previousFrame)
            ++outOfOrder;
        if (frame < entry.doneBefore || frame > entry.doneAfter + 1)
            ++outOfRange;
        previousFrame = std::max(previousFrame, frame);
    }
    EXPECT_EQ(0, outOfOrder);
    EXPECT_EQ(0, outOfRange);
}
