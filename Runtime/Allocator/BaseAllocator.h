#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/AllocatorSpinLock.h"

// The interface every allocator behind the memory manager implements. Alignments reaching an
// allocator are always powers of two of at least 16: the manager raises them first.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void* Reallocate(void* ptr, size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* ptr) = 0;
    // Frees the pointer when this allocator owns it; answers whether it did.
    virtual bool TryDeallocate(void* ptr);
    virtual bool Contains(const void* ptr) const = 0;
    // The requested size of a live block.
    virtual size_t GetPtrSize(const void* ptr) const = 0;
    virtual bool IsUsable() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual uint64_t GetAllocatedBytes() const;
    virtual uint64_t GetReservedBytes() const;
    virtual uint64_t GetPeakAllocatedBytes() const;
    virtual uint64_t GetOverheadBytes() const;
    virtual int32_t GetAllocationCount() const;

    // Per-thread and per-frame hooks; only the temporary allocators act on them.
    virtual void ThreadInitialize(BaseAllocator* allocator);
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup);
    // After an unload: memory kept for reuse goes back to the system heap where it can. Callable from
    // any thread; what only other threads can reach stays.
    virtual void ReleaseFreeMemory() {}

    const char* GetName() const { return m_Name; }

protected:
    // Statistics of one block: size is what the caller asked for, overhead the allocator's bookkeeping.
    void RegisterAllocationData(uint64_t size, uint64_t overhead);
    void RegisterDeallocationData(uint64_t size, uint64_t overhead);
    // Bookkeeping that belongs to no single block (index nodes); counted as overhead only.
    void AddOverheadBytes(int64_t delta);

private:
    const char* m_Name;
    mutable AllocatorSpinLock m_StatisticsLock;
    int32_t m_NumAllocations = 0;
    uint64_t m_AllocatedBytes = 0;
    uint64_t m_ReservedBytes = 0;
    uint64_t m_PeakAllocatedBytes = 0;
    uint64_t m_OverheadBytes = 0;
};
