#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

// Dense integer IDs with per-ID bit flags and data columns. A freed ID comes back only once more than
// the reuse delay of other freed IDs wait behind it, so work queued elsewhere never sees it reused
// too early. Not locked: the owner serialises access.
//
// Flag channels and data columns live in the owner: the allocator resizes them as IDs grow and
// frees them when it is destroyed, so the owner's variables must outlive it.
class RecyclingIDAllocator
{
public:
    explicit RecyclingIDAllocator(int32_t reuseDelay);
    ~RecyclingIDAllocator();
    RecyclingIDAllocator(const RecyclingIDAllocator&) = delete;
    RecyclingIDAllocator& operator=(const RecyclingIDAllocator&) = delete;

    // bits: one bit per ID (label "Default"); count: the number of set bits.
    void AddFlagChannel(uint32_t** bits, int32_t* setCount, const bool* defaultFlag);
    // data: elementSize bytes per ID (label "Default", 16-byte aligned).
    void AddDataColumn(size_t elementSize, void** data, const void* valueForNewIDs, const void* valueForFreedIDs);

    uint32_t AllocateID();
    // An ID that is not handed out is ignored, with an assertion: freeing twice would give it to two owners.
    void FreeID(uint32_t id);
    // Forgets every ID; flag channels and data columns keep their storage.
    void Clear();
    // IDs handed out and not freed since.
    int32_t GetAllocatedCount() const { return m_NextFreshID - static_cast<int32_t>(m_Queue.size() - m_QueueHead); }
    // Forgets every ID and frees all storage, flag channels and data columns included; they grow again
    // with the next ID.
    void ReleaseStorage();

    int32_t GetCapacity() const { return m_Capacity; }
    bool IsAllocated(uint32_t id) const;

private:
    struct FlagChannel
    {
        uint32_t** bits;
        int32_t* setCount;
        const bool* defaultFlag;
    };
    struct DataColumn
    {
        size_t elementSize;
        void** data;
        const void* valueForNewIDs;
        const void* valueForFreedIDs;
    };

    void ResizeStorage(int32_t oldCapacity, int32_t newCapacity);
    void ResizeChannel(const FlagChannel& channel, int32_t oldCapacity, int32_t newCapacity);
    void ResizeColumn(const DataColumn& column, int32_t newCapacity);

    int32_t m_Capacity;
    int32_t m_NextFreshID;
    int32_t m_ReuseDelay;
    size_t m_QueueHead;
    dynamic_array<uint32_t> m_Queue;
    dynamic_array<FlagChannel> m_FlagChannels;
    dynamic_array<DataColumn> m_DataColumns;
    // One bit per ID that is handed out.
    dynamic_array<uint32_t> m_Allocated;
};
