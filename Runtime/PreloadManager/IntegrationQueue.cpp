/*
 * Passes entries between two threads without locks. Push stores an entry and then raises the tail
 * block's write count; Peek finds the oldest entry and Pop gives its slot back by raising the read
 * count. When the tail block is full the producer links a larger one, and the consumer follows the
 * link once the old block is drained.
 */
#include "Runtime/PreloadManager/IntegrationQueue.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"

template <typename T> IntegrationQueue<T>::IntegrationQueue(MemLabelId label) : m_Label(label), m_Capacity(0)
{
    m_Head = m_Tail = CreateBlock(kFirstBlockCapacity);
}

template <typename T> IntegrationQueue<T>::~IntegrationQueue()
{
    // Walks the chain as it stands, so neither side may still be using the queue.
    for (Block* block = m_Head; block != nullptr;)
    {
        Block* next = block->next.load(std::memory_order_acquire);
        FreeBlock(block);
        block = next;
    }
}

template <typename T> typename IntegrationQueue<T>::Block* IntegrationQueue<T>::CreateBlock(size_t capacity)
{
    Block* block = VZ_NEW(Block, m_Label);
    block->writeCount.store(0, std::memory_order_relaxed);
    block->readCount.store(0, std::memory_order_relaxed);
    block->capacity = capacity;
    block->entries = static_cast<T*>(VZ_MALLOC_ALIGNED(m_Label, sizeof(T) * capacity, alignof(T)));
    block->next.store(nullptr, std::memory_order_relaxed);
    m_Capacity.fetch_add(capacity, std::memory_order_acq_rel);
    return block;
}

template <typename T> void IntegrationQueue<T>::FreeBlock(Block* block)
{
    m_Capacity.fetch_sub(block->capacity, std::memory_order_acq_rel);
    VZ_FREE(m_Label, block->entries);
    VZ_DELETE(block, m_Label);
}

template <typename T> void IntegrationQueue<T>::Push(const T& entry)
{
    Block* block = m_Tail;
    const size_t written = block->writeCount.load(std::memory_order_relaxed);
    const size_t read = block->readCount.load(std::memory_order_acquire);
    // The counts keep rising and only the slot index wraps: with capacity 1024, 1030 written and
    // 10 read, 1020 slots are taken and the next entry goes to slot 6.
    if (written - read < block->capacity)
    {
        block->entries[written % block->capacity] = entry;
        // Release pairs with the acquire in Peek: a consumer that sees the new count also sees the
        // entry.
        block->writeCount.store(written + 1, std::memory_order_release);
        return;
    }
    // Full: this block takes no more entries, so once drained the consumer may free it.
    Block* grown = CreateBlock(block->capacity * 2);
    grown->entries[0] = entry;
    grown->writeCount.store(1, std::memory_order_relaxed);
    m_Tail = grown;
    // Linking comes last, since it publishes the filled block; from here on the consumer may free
    // the old one, so it must not be touched again.
    block->next.store(grown, std::memory_order_release);
}

template <typename T> const T* IntegrationQueue<T>::Peek()
{
    for (;;)
    {
        Block* block = m_Head;
        const size_t read = block->readCount.load(std::memory_order_relaxed);
        if (read != block->writeCount.load(std::memory_order_acquire))
            return &block->entries[read % block->capacity];
        Block* next = block->next.load(std::memory_order_acquire);
        if (next == nullptr)
            return nullptr;
        // The producer linked the next block after its last write here: look once more.
        if (read != block->writeCount.load(std::memory_order_acquire))
            return &block->entries[read % block->capacity];
        m_Head = next;
        FreeBlock(block);
    }
}

template <typename T> void IntegrationQueue<T>::Pop()
{
    // Peek also moves m_Head past drained blocks, so the block read below is the one that holds
    // the oldest entry.
    if (Peek() == nullptr)
        return;
    Block* block = m_Head;
    block->readCount.store(block->readCount.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

template class IntegrationQueue<int32_t>;
template class IntegrationQueue<PendingUploadEntry>;
