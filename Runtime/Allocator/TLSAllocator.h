#pragma once
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

class MemoryManager;

// The one allocator the manager sees for TempAlloc ("ALLOC_TEMP_THREAD"): forwards every call to the
// calling thread's own allocator, found through a thread-local slot. The slot is process-wide, so only
// one instance may exist. Instantiated for StackAllocator only; the definitions live in the .cpp.
template <class ThreadAllocator> class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    // The manager frees the per-thread allocators' objects (label Manager); null means the engine's.
    explicit TLSAllocator(const char* name, MemoryManager* manager = nullptr);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;
    bool IsUsable() const override;

    uint64_t GetAllocatedBytes() const override;
    // The sum of the threads' own peaks: at most the true combined peak's upper bound.
    uint64_t GetPeakAllocatedBytes() const override;
    uint64_t GetReservedBytes() const override;
    uint64_t GetOverheadBytes() const override;

    // Binds the allocator to the calling thread; ThreadCleanup destroys the calling thread's one.
    void ThreadInitialize(BaseAllocator* allocator) override;
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    static ThreadAllocator* GetCurrentThreadAllocator();
    static int GetInstanceCount();

private:
    MemoryManager& Manager() const;
    void DestroyThreadAllocator(ThreadAllocator* allocator);

    ThreadAllocator* m_Threads[kMaxThreads] = {};
    Mutex m_ThreadsMutex;
    MemoryManager* m_Manager;
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
