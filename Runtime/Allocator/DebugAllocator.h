#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

// "ALLOC_DEBUG": every block gets its own pages, ending at a guard page, so that writing past a block
// faults at once. Addresses only move upward, so a stale pointer faults instead of reading a newer block.
class DebugAllocator : public BaseAllocator
{
public:
    enum GuardMode
    {
        kGuardWritable = 0, // the guard page stays writable: layout only
        kGuardReadOnly = 1, // writes past the block fault
        kGuardNoAccess = 2, // any access past the block faults; the page holds no memory
    };
    static constexpr uint32_t kMagic = 0x0D09F00D;

    explicit DebugAllocator(const char* name);

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;

    void SetGuardMode(int mode) { m_GuardMode = mode; }
    int GetGuardMode() const { return m_GuardMode; }
    size_t GetPageSize() const { return m_PageSize; }

private:
    void* MapRegion(size_t regionLength);

    size_t m_PageSize;
    size_t m_Granularity;
    int m_GuardMode = kGuardNoAccess;
    Mutex m_Mutex;
    std::atomic<uintptr_t> m_NextAddress{0};
};
