#pragma once
#include <atomic>
#include "Runtime/Allocator/MemoryLabels.h"

struct AsyncTextureLoadRequest;
class AtomicStack;

// Recycles load records so that starting a load costs no allocation in the steady state. Records are
// taken where a load starts and given back on the file reader's completion path or on the device's
// thread, hence the lock-free list. The pool grows to the most loads ever in flight and never shrinks.
class AsyncTextureLoadRequestPool
{
public:
    // Makes `count` fresh records in advance (none for 0 or less).
    AsyncTextureLoadRequestPool(int count, MemLabelId label);
    // Frees the records on the list; records still out are not the pool's to free.
    ~AsyncTextureLoadRequestPool();
    AsyncTextureLoadRequestPool(const AsyncTextureLoadRequestPool&) = delete;
    AsyncTextureLoadRequestPool& operator=(const AsyncTextureLoadRequestPool&) = delete;

    // A record from the list as it was given back, or a fresh one when the list is empty; never null.
    AsyncTextureLoadRequest* Acquire();
    // Gives a record back exactly once.
    void Release(AsyncTextureLoadRequest* request);

    MemLabelId GetLabel() const { return m_Label; }
    // Records this pool has allocated so far (on the list or out).
    int GetAllocatedCount() const { return m_AllocatedCount.load(std::memory_order_relaxed); }

private:
    AsyncTextureLoadRequest* CreateFreshRequest();

    AtomicStack* m_FreeList;
    MemLabelId m_Label;
    std::atomic<int> m_AllocatedCount;
};

constexpr int kAsyncTextureLoadRequestsMadeAtStartup = 32;

// The process-wide pool: null before the start-up step has run and after the clean-up step.
AsyncTextureLoadRequestPool* GetAsyncTextureLoadRequestPool();

// Start-up and clean-up steps, registered with the static initialisation list (order 0).
void InitializeAsyncTextureLoadRequestPool();
void CleanupAsyncTextureLoadRequestPool();
