#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include <atomic>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
struct EndOfFrameQueues
{
    AtomicQueue* queues[2];
    std::atomic<int> current{0};
    // Held while a queue is chosen and the node linked into it, and by the swap: a producer that read
    // the index before a swap and enqueued after it would put its entry a frame off.
    Mutex swap;
};

// Made on first use and kept for the process: other threads may queue at any time, even late.
EndOfFrameQueues& GetQueues()
{
    static EndOfFrameQueues* const s_Queues = []
    {
        EndOfFrameQueues* queues = VZ_NEW(EndOfFrameQueues, kMemThread)();
        queues->queues[0] = CreateAtomicQueue(kMemThread);
        queues->queues[1] = CreateAtomicQueue(kMemThread);
        return queues;
    }();
    return *s_Queues;
}

// A node carries either a callback object or a function with its argument.
void Enqueue(void* callback, void* function, void* userData, bool nextFrame)
{
    EndOfFrameQueues& queues = GetQueues();
    AtomicNode* node = static_cast<AtomicNode*>(VZ_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16));
    node->_next = nullptr;
    node->data[0] = callback;
    node->data[1] = function;
    node->data[2] = userData;
    Mutex::AutoLock lock(queues.swap);
    const int current = queues.current.load(std::memory_order_acquire);
    queues.queues[nextFrame ? 1 - current : current]->Enqueue(node);
}

// A dequeued node is the old dummy carrying the payload of the node after it.
void Run(AtomicNode* node)
{
    EndOfFrameCallback* callback = static_cast<EndOfFrameCallback*>(node->data[0]);
    void (*function)(void*) = reinterpret_cast<void (*)(void*)>(node->data[1]);
    void* userData = node->data[2];
    VZ_FREE(kMemThread, node);
    if (callback != nullptr)
        callback->OnEndOfFrame();
    else
        function(userData);
}
} // namespace

void QueueEndOfFrameCallback(EndOfFrameCallback* callback, bool nextFrame)
{
    Enqueue(callback, nullptr, nullptr, nextFrame);
}

void QueueEndOfFrameFunction(void (*function)(void*), void* userData, bool nextFrame)
{
    Enqueue(nullptr, reinterpret_cast<void*>(function), userData, nextFrame);
}

void TriggerEndOfFrameCallbacks()
{
    EndOfFrameQueues& queues = GetQueues();
    const int current = queues.current.load(std::memory_order_acquire);
    AtomicQueue* queue = queues.queues[current];
    for (;;)
    {
        while (AtomicNode* node = queue->Dequeue())
            Run(node);
        // Callbacks run unlocked, since they may queue more; the last look and the swap are one step,
        // so nothing queued for this trigger is left behind in the queue it stops running.
        AtomicNode* node;
        {
            Mutex::AutoLock lock(queues.swap);
            node = queue->Dequeue();
            if (node == nullptr)
            {
                queues.current.store(1 - current, std::memory_order_release);
                return;
            }
        }
        Run(node);
    }
}
