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

    // Exact when neither side is running; otherwise a snapshot.
    int32_t GetCount() const
    {
        return m_Pushed.load(std::memory_order_relaxed) - m_Popped.load(std::memory_order_relaxed);
    }
    int32_t GetAllocatedNodeCount() const { return m_AllocatedNodes; }

private:
    struct alignas(16) Node
    {
        std::atomic<Node*> next;
        void* value;
    };

    Node* GetNode();
    Node* NewNode();

    // Producer's side.
    Node* m_ProducerLast;
    Node* m_ConsumerCopy;
    Node* m_FirstRecyclable;
    // The element count is the difference of two counters each written by one side only: a count
    // both sides add to would cost a locked add per push and per pop, most of the queue's time.
    std::atomic<int32_t> m_Pushed;
    int32_t m_AllocatedNodes;
    AllocateNode m_Allocate;
    FreeNode m_Free;
    // Consumer's side: the stub before the first element, on its own cache line so that pushes do
    // not contend with pops.
    alignas(64) std::atomic<Node*> m_ConsumerPosition;
    std::atomic<int32_t> m_Popped;
    [[maybe_unused]] char m_Padding[64 - sizeof(std::atomic<Node*>) - sizeof(std::atomic<int32_t>)];
};

// Inline: the network threads push and pop per message, and a call costs as much as the work.
inline UNETMessageQueue::Node* UNETMessageQueue::GetNode()
{
    Node* node = m_FirstRecyclable;
    if (node == m_ConsumerCopy)
    {
        // Only now look at the consumer's line: most pushes find a recyclable node without it.
        m_ConsumerCopy = m_ConsumerPosition.load(std::memory_order_acquire);
        if (node == m_ConsumerCopy)
            return NewNode();
    }
    m_FirstRecyclable = node->next.load(std::memory_order_relaxed);
    return node;
}

inline bool UNETMessageQueue::Push(void* value)
{
    Node* last = m_ProducerLast;
    if (last == nullptr)
        return false;
    Node* node = GetNode();
    if (node == nullptr)
        return false;
    node->next.store(nullptr, std::memory_order_relaxed);
    node->value = value;
    m_Pushed.store(m_Pushed.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    last->next.store(node, std::memory_order_release);
    m_ProducerLast = node;
    return true;
}

inline void* UNETMessageQueue::Pop()
{
    Node* position = m_ConsumerPosition.load(std::memory_order_relaxed);
    if (position == nullptr)
        return nullptr;
    Node* next = position->next.load(std::memory_order_acquire);
    if (next == nullptr)
        return nullptr;
    void* value = next->value;
    // The old stub becomes the producer's to reuse.
    m_ConsumerPosition.store(next, std::memory_order_release);
    m_Popped.store(m_Popped.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return value;
}
