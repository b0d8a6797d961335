#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// Single-producer, single-consumer queue of plain entries: a chain of ring blocks, the first of
// kFirstBlockCapacity entries, each new one twice the size of the previous. The producer (the
// loading thread) never waits and never moves entries; the consumer (the main thread) frees a
// block once it is drained and a newer one exists, since the producer no longer writes to it.
template <typename T> class IntegrationQueue
{
public:
    static constexpr size_t kFirstBlockCapacity = 1024;

    explicit IntegrationQueue(MemLabelId label = kMemSerialization);
    ~IntegrationQueue();
    IntegrationQueue(const IntegrationQueue&) = delete;
    IntegrationQueue& operator=(const IntegrationQueue&) = delete;

    // Producer side.
    void Push(const T& entry);

    // Consumer side: the oldest entry, valid until Pop; null when the queue is empty.
    const T* Peek();
    void Pop();
    bool IsEmpty() { return Peek() == nullptr; }

    // Total capacity of the live blocks (either side may read it).
    size_t GetCapacity() const { return m_Capacity.load(std::memory_order_acquire); }

private:
    struct Block
    {
        std::atomic<size_t> writeCount;
        std::atomic<size_t> readCount;
        size_t capacity;
        T* entries;
        std::atomic<Block*> next;
    };

    Block* CreateBlock(size_t capacity);
    void FreeBlock(Block* block);

    MemLabelId m_Label;
    // Consumer's end; only the consumer moves it.
    Block* m_Head;
    // Producer's end; only the producer moves it.
    Block* m_Tail;
    std::atomic<size_t> m_Capacity;
};

// The entry of a loaded object whose data upload is still running.
struct PendingUploadEntry
{
    uint64_t fence;
    uint64_t fenceFlags;
    int32_t instanceID;
};

extern template class IntegrationQueue<int32_t>;
extern template class IntegrationQueue<PendingUploadEntry>;
