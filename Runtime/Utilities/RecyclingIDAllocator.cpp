/*
 * Hands out integer IDs from a counter or from a queue of freed ones, and keeps bit arrays and
 * data arrays that belong to the owner in step with them. Storage grows by doubling when the
 * counter reaches the capacity, and the registered arrays and the internal allocation bits then
 * grow together. AllocateID writes the starting values of an ID and FreeID the values of a freed
 * one, so the set counts follow the bits. Clear and ReleaseStorage both restart numbering at 0 and
 * keep the registrations.
 */
#include "Runtime/Utilities/RecyclingIDAllocator.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Format.h"

namespace
{
constexpr size_t kColumnAlignment = 16;

// Bit id lives in word id / 32 at position id % 32: ID 37 is bit 5 of word 1. The caller keeps id
// within the array.
inline bool TestBit(const uint32_t* bits, uint32_t id)
{
    return (bits[id >> 5] & (1u << (id & 31))) != 0;
}
inline void SetBit(uint32_t* bits, uint32_t id)
{
    bits[id >> 5] |= 1u << (id & 31);
}
inline void ClearBit(uint32_t* bits, uint32_t id)
{
    bits[id >> 5] &= ~(1u << (id & 31));
}

void* ReallocateDefault(void* data, size_t size)
{
    return ReallocWithLabel(data, size, kColumnAlignment, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
}
} // namespace

RecyclingIDAllocator::RecyclingIDAllocator(int32_t reuseDelay)
    : m_Capacity(0), m_NextFreshID(0), m_ReuseDelay(reuseDelay), m_QueueHead(0), m_Queue(kMemDynamicArray),
      m_FlagChannels(kMemDynamicArray), m_DataColumns(kMemDynamicArray), m_Allocated(kMemDynamicArray)
{
}

RecyclingIDAllocator::~RecyclingIDAllocator()
{
    for (const FlagChannel& channel : m_FlagChannels)
    {
        VZ_FREE(kMemDefault, *channel.bits);
        *channel.bits = nullptr;
    }
    for (const DataColumn& column : m_DataColumns)
    {
        VZ_FREE(kMemDefault, *column.data);
        *column.data = nullptr;
    }
}

// The three pointers are kept, not the values behind them. IDs already handed out start with a
// clear bit whatever the default flag says, which matches the count of 0.
void RecyclingIDAllocator::AddFlagChannel(uint32_t** bits, int32_t* setCount, const bool* defaultFlag)
{
    *bits = nullptr;
    *setCount = 0;
    const FlagChannel channel = {bits, setCount, defaultFlag};
    m_FlagChannels.push_back(channel);
    ResizeChannel(channel, 0, m_Capacity);
}

void RecyclingIDAllocator::AddDataColumn(size_t elementSize, void** data, const void* valueForNewIDs,
                                         const void* valueForFreedIDs)
{
    *data = nullptr;
    const DataColumn column = {elementSize, data, valueForNewIDs, valueForFreedIDs};
    m_DataColumns.push_back(column);
    ResizeColumn(column, m_Capacity);
}

void RecyclingIDAllocator::ResizeChannel(const FlagChannel& channel, int32_t oldCapacity, int32_t newCapacity)
{
    // Only whole new words need clearing: growing from 32 to 64 IDs clears word 1, while growing
    // from 1 to 2 IDs stays in word 0, which was cleared in full when it was added.
    const uint32_t oldWords = BitsToWordCount(static_cast<uint32_t>(oldCapacity));
    const uint32_t newWords = BitsToWordCount(static_cast<uint32_t>(newCapacity));
    if (newWords == 0)
        return;
    *channel.bits = static_cast<uint32_t*>(ReallocateDefault(*channel.bits, newWords * sizeof(uint32_t)));
    // IDs never handed out have their bits clear.
    std::memset(*channel.bits + oldWords, 0, (newWords - oldWords) * sizeof(uint32_t));
}

// New elements are left unwritten here; AllocateID fills an element when its ID is handed out.
void RecyclingIDAllocator::ResizeColumn(const DataColumn& column, int32_t newCapacity)
{
    if (newCapacity == 0)
        return;
    *column.data = ReallocateDefault(*column.data, column.elementSize * static_cast<size_t>(newCapacity));
}

void RecyclingIDAllocator::ResizeStorage(int32_t oldCapacity, int32_t newCapacity)
{
    for (const FlagChannel& channel : m_FlagChannels)
        ResizeChannel(channel, oldCapacity, newCapacity);
    for (const DataColumn& column : m_DataColumns)
        ResizeColumn(column, newCapacity);
    m_Allocated.resize_with_value(BitsToWordCount(static_cast<uint32_t>(newCapacity)), 0u);
}

bool RecyclingIDAllocator::IsAllocated(uint32_t id) const
{
    // The range test comes first, so an arbitrary ID never reads past the bit array.
    return id < static_cast<uint32_t>(m_NextFreshID) && TestBit(m_Allocated.data(), id);
}

uint32_t RecyclingIDAllocator::AllocateID()
{
    uint32_t id;
    const size_t waiting = m_Queue.size() - m_QueueHead;
    // The count includes the oldest ID itself. With a delay of 2 and IDs 5, 6 and 7 freed in that
    // order, 3 > 2 holds and 5 is reused; with only 5 and 6 waiting, a fresh ID is taken. A
    // negative delay acts as 0.
    if (waiting > static_cast<size_t>(m_ReuseDelay < 0 ? 0 : m_ReuseDelay))
    {
        if (m_ReuseDelay > 0)
        {
            id = m_Queue[m_QueueHead++];
            const size_t stillWaiting = m_Queue.size() - m_QueueHead;
            // Taking from the front only moves the head, so the used part is cut off once it
            // outweighs the rest. With delay 2 and five waiting IDs, the third take gives head 3
            // with 2 left, and the three used entries are erased.
            if (m_QueueHead > static_cast<size_t>(m_ReuseDelay) && m_QueueHead > stillWaiting)
            {
                m_Queue.erase(m_Queue.begin(), m_Queue.begin() + m_QueueHead);
                m_QueueHead = 0;
            }
        }
        else
        {
            // Without a delay the queue works as a stack: the ID freed last comes back first, and
            // the head stays 0.
            id = m_Queue.back();
            m_Queue.pop_back();
        }
    }
    else
    {
        if (m_NextFreshID == m_Capacity)
        {
            const int32_t newCapacity = m_Capacity == 0 ? 1 : m_Capacity * 2;
            // Must come before the bit and column writes below, which index by the new ID.
            // Capacities run 1, 2, 4, 8.
            ResizeStorage(m_Capacity, newCapacity);
            m_Capacity = newCapacity;
        }
        id = static_cast<uint32_t>(m_NextFreshID++);
    }
    SetBit(m_Allocated.data(), id);

    for (const FlagChannel& channel : m_FlagChannels)
    {
        // The count follows the bits even if a channel still holds bits from before a Clear.
        const bool wasSet = TestBit(*channel.bits, id);
        // Read afresh for each ID, so the owner may change the default between allocations.
        if (*channel.defaultFlag)
        {
            SetBit(*channel.bits, id);
            if (!wasSet)
                ++*channel.setCount;
        }
        else
        {
            ClearBit(*channel.bits, id);
            if (wasSet)
                --*channel.setCount;
        }
    }
    for (const DataColumn& column : m_DataColumns)
        std::memcpy(static_cast<char*>(*column.data) + id * column.elementSize, column.valueForNewIDs,
                    column.elementSize);
    return id;
}

void RecyclingIDAllocator::FreeID(uint32_t id)
{
    if (!IsAllocated(id))
    {
        AssertString(FormatString("Freeing ID %u that is not allocated", id).c_str());
        return;
    }
    // Once this bit is clear, a second FreeID stops at the check above, so an ID cannot enter the
    // queue twice. GetAllocatedCount relies on that.
    ClearBit(m_Allocated.data(), id);
    for (const FlagChannel& channel : m_FlagChannels)
    {
        if (TestBit(*channel.bits, id))
        {
            ClearBit(*channel.bits, id);
            --*channel.setCount;
        }
    }
    for (const DataColumn& column : m_DataColumns)
        std::memcpy(static_cast<char*>(*column.data) + id * column.elementSize, column.valueForFreedIDs,
                    column.elementSize);
    m_Queue.push_back(id);
}

// Capacity is kept, so numbering restarts without reallocating. Flag bits and their counts stay as
// they were until AllocateID reaches each ID again.
void RecyclingIDAllocator::Clear()
{
    m_Queue.clear();
    m_QueueHead = 0;
    m_NextFreshID = 0;
    if (!m_Allocated.empty())
        std::memset(m_Allocated.data(), 0, m_Allocated.size() * sizeof(uint32_t));
}

void RecyclingIDAllocator::ReleaseStorage()
{
    for (const FlagChannel& channel : m_FlagChannels)
    {
        VZ_FREE(kMemDefault, *channel.bits);
        *channel.bits = nullptr;
        *channel.setCount = 0;
    }
    for (const DataColumn& column : m_DataColumns)
    {
        VZ_FREE(kMemDefault, *column.data);
        *column.data = nullptr;
    }
    m_Queue.clear_dealloc();
    m_Allocated.clear_dealloc();
    m_QueueHead = 0;
    m_NextFreshID = 0;
    // With capacity 0 and null array pointers, the next AllocateID grows every registered array
    // from nothing.
    m_Capacity = 0;
}
