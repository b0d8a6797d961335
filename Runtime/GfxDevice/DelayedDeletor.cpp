/*
 * Hands a table and its free function to the installed end-of-frame queue and counts those still
 * waiting. Queue raises the count and passes Run as the callback; Run frees the table, deletes the
 * deletor and lowers the count.
 */
#include "Runtime/GfxDevice/DelayedDeletor.h"
#include <atomic>

namespace
{
std::atomic<GfxEndOfFrameQueueFunction> s_Queue{nullptr};
std::atomic<int32_t> s_Pending{0};
}

void SetGfxEndOfFrameQueue(GfxEndOfFrameQueueFunction queue)
{
    s_Queue.store(queue, std::memory_order_release);
}

GfxEndOfFrameQueueFunction GetGfxEndOfFrameQueue()
{
    return s_Queue.load(std::memory_order_acquire);
}

bool DelayedDeletor::Queue(void* table, FreeFunction free)
{
    const GfxEndOfFrameQueueFunction queue = GetGfxEndOfFrameQueue();
    if (queue == nullptr)
        return false;
    // Counted before queuing, so a Run that fires at once cannot take the count below zero.
    s_Pending.fetch_add(1, std::memory_order_relaxed);
    queue(&DelayedDeletor::Run, new DelayedDeletor(table, free), true);
    return true;
}

int32_t DelayedDeletor::GetPendingCount()
{
    return s_Pending.load(std::memory_order_relaxed);
}

void DelayedDeletor::Run(void* deletor)
{
    DelayedDeletor* self = static_cast<DelayedDeletor*>(deletor);
    self->m_Free(self->m_Table);
    delete self;
    s_Pending.fetch_sub(1, std::memory_order_relaxed);
}
