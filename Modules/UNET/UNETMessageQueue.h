#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// A queue of pointers between exactly one producer thread and one consumer thread, without locks.
// Nodes the consumer has passed go back to the producer, so after warm-up a push allocates nothing.
class UNETMessageQueue
{
public:
    // Returns null when no memory is left; the default allocates under "Unet".
    typedef void* (*AllocateNode)(size_t size, size_t alignment);
    typedef void (*FreeNode)(void* node);

    UNETMessageQueue();
    UNETMessageQueue(AllocateNode allocate, FreeNode free);
    ~UNETMessageQueue();
    UNETMessageQueue(const UNETMessageQueue&) = delete;
    UNETMessageQueue& operator=(const UNETMessageQueue&) = delete;

    // Producer only; false when no node could be had.
    bool Push(void* value);
    // Consumer only; the oldest value, or null when empty.
    void* Pop();
    // Frees every node; the queue is unusable afterwards.
    void Destroy();

    int32_t GetCount() const { return m_Count.load(std::memory_order_relaxed); }
    int32_t GetAllocatedNodeCount() const { return m_AllocatedNodes; }

private:
    struct alignas(16) Node
    {
        std::atomic<Node*> next;
        void* value;
    };

    Node* GetNode();

    // Producer's side.
    Node* m_ProducerLast;
    Node* m_ConsumerCopy;
    Node* m_FirstRecyclable;
    std::atomic<int32_t> m_Count;
    int32_t m_AllocatedNodes;
    AllocateNode m_Allocate;
    FreeNode m_Free;
    // Consumer's side: the stub before the first element, on its own cache line so that pushes do
    // not contend with pops.
    alignas(64) std::atomic<Node*> m_ConsumerPosition;
    char m_Padding[64 - sizeof(std::atomic<Node*>)];
};
