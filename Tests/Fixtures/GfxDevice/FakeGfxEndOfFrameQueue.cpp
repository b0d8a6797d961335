/*
 * Keeps two callback queues in file statics, because the installed hook is a plain function with
 * no object to reach; constructing another instance therefore empties them.
 */
#include "Tests/Fixtures/GfxDevice/FakeGfxEndOfFrameQueue.h"
#include <vector>
#include "Runtime/GfxDevice/DelayedDeletor.h"

namespace
{
struct Item
{
    void (*callback)(void*);
    void* userData;
};

std::vector<Item> s_Queues[2];
int s_Current = 0;
int s_QueuedForNextFrame = 0;

void Queue(void (*callback)(void*), void* userData, bool nextFrame)
{
    s_QueuedForNextFrame += nextFrame ? 1 : 0;
    // With s_Current 0, a next-frame item goes to queue 1, which runs only after a trigger has
    // emptied queue 0 and flipped.
    s_Queues[nextFrame ? 1 - s_Current : s_Current].push_back(Item{callback, userData});
}
} // namespace

FakeGfxEndOfFrameQueue::FakeGfxEndOfFrameQueue()
{
    s_Queues[0].clear();
    s_Queues[1].clear();
    s_Current = 0;
    s_QueuedForNextFrame = 0;
    SetGfxEndOfFrameQueue(&Queue);
}

FakeGfxEndOfFrameQueue::~FakeGfxEndOfFrameQueue()
{
    SetGfxEndOfFrameQueue(nullptr);
    s_Queues[0].clear();
    s_Queues[1].clear();
}

void FakeGfxEndOfFrameQueue::Trigger()
{
    std::vector<Item>& queue = s_Queues[s_Current];
    // By index: a callback may queue into this very queue while it runs.
    for (size_t i = 0; i < queue.size(); ++i)
    {
        // Copied, since a callback that queues may make the vector reallocate.
        const Item item = queue[i];
        item.callback(item.userData);
    }
    queue.clear();
    // Flipped last, so next-frame items queued by the callbacks land in the other queue.
    s_Current = 1 - s_Current;
}

size_t FakeGfxEndOfFrameQueue::GetPendingCount()
{
    return s_Queues[0].size() + s_Queues[1].size();
}

int FakeGfxEndOfFrameQueue::GetQueuedForNextFrameCount()
{
    return s_QueuedForNextFrame;
}
