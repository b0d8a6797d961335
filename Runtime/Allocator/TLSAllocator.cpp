/*
 * Routes allocation calls to the StackAllocator bound to the calling thread, read from a
 * thread-local pointer without a lock. ThreadInitialize sets that pointer and lists the allocator
 * in m_Threads; ThreadCleanup undoes both and destroys the object. The table serves the reporting
 * sums and the destructor, which destroys the allocators still listed. On a thread without an
 * allocator, Allocate and Reallocate return null and Deallocate does nothing, so a thread has to
 * be initialised before it can use this memory.
 */
#include "Runtime/Allocator/TLSAllocator.h"
#include <atomic>
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// A plain thread-local pointer: constant-initialised, so it works on any thread from the first
// allocation on, and reading it is one load.
thread_local StackAllocator* t_ThreadStackAllocator = nullptr;
// Counts live instances. They would all share t_ThreadStackAllocator, so a second one would
// overwrite the first one's binding.
std::atomic<int> s_TLSAllocatorInstances{0};
} // namespace

template <class ThreadAllocator>
TLSAllocator<ThreadAllocator>::TLSAllocator(const char* name, MemoryManager* manager)
    : BaseAllocator(name), m_Manager(manager)
{
    // fetch_add returns the earlier count: the first instance sees 0, a second sees 1 and reports
    // the error. The surplus instance is counted too, which keeps the destructor's unconditional
    // decrement in balance.
    if (s_TLSAllocatorInstances.fetch_add(1) > 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
}

template <class ThreadAllocator> TLSAllocator<ThreadAllocator>::~TLSAllocator()
{
    {
        Mutex::AutoLock lock(m_ThreadsMutex);
        for (ThreadAllocator*& entry : m_Threads)
        {
            if (entry == nullptr)
                continue;
            // Cleared before the object is destroyed, so later calls on this thread find no
            // allocator instead of a dead one.
            if (t_ThreadStackAllocator == entry)
                t_ThreadStackAllocator = nullptr;
            DestroyThreadAllocator(entry);
            entry = nullptr;
        }
    }
    s_TLSAllocatorInstances.fetch_sub(1);
}

template <class ThreadAllocator> MemoryManager& TLSAllocator<ThreadAllocator>::Manager() const
{
    return m_Manager != nullptr ? *m_Manager : GetMemoryManager();
}

// Runs the destructor by hand and returns the memory separately, so the object must have been
// constructed in memory from this manager under kMemManager.
template <class ThreadAllocator> void TLSAllocator<ThreadAllocator>::DestroyThreadAllocator(ThreadAllocator* allocator)
{
    allocator->~ThreadAllocator();
    Manager().Deallocate(allocator, kMemManager);
}

template <class ThreadAllocator> ThreadAllocator* TLSAllocator<ThreadAllocator>::GetCurrentThreadAllocator()
{
    return t_ThreadStackAllocator;
}

template <class ThreadAllocator> int TLSAllocator<ThreadAllocator>::GetInstanceCount()
{
    return s_TLSAllocatorInstances.load();
}

template <class ThreadAllocator> void* TLSAllocator<ThreadAllocator>::Allocate(size_t size, size_t alignment)
{
    ThreadAllocator* allocator = t_ThreadStackAllocator;
    return allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr;
}

template <class ThreadAllocator>
void* TLSAllocator<ThreadAllocator>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    ThreadAllocator* allocator = t_ThreadStackAllocator;
    return allocator != nullptr ? allocator->Reallocate(ptr, size, alignment) : nullptr;
}

template <class ThreadAllocator> void TLSAllocator<ThreadAllocator>::Deallocate(void* ptr)
{
    if (ThreadAllocator* allocator = t_ThreadStackAllocator)
        allocator->Deallocate(ptr);
}

// False means that this thread has no allocator, since StackAllocator's own TryDeallocate always
// returns true.
template <class ThreadAllocator> bool TLSAllocator<ThreadAllocator>::TryDeallocate(void* ptr)
{
    ThreadAllocator* allocator = t_ThreadStackAllocator;
    return allocator != nullptr && allocator->TryDeallocate(ptr);
}

template <class ThreadAllocator> bool TLSAllocator<ThreadAllocator>::Contains(const void* ptr) const
{
    ThreadAllocator* allocator = t_ThreadStackAllocator;
    return allocator != nullptr && allocator->Contains(ptr);
}

template <class ThreadAllocator> size_t TLSAllocator<ThreadAllocator>::GetPtrSize(const void* ptr) const
{
    if (ThreadAllocator* allocator = t_ThreadStackAllocator)
        return allocator->GetPtrSize(ptr);
    // The size is read from the block's header, which takes no allocator instance. Here ptr must
    // be a stack allocator's block.
    return ThreadAllocator::GetBlockSize(ptr);
}

// The answer holds for the calling thread only; another thread may get a different one.
template <class ThreadAllocator> bool TLSAllocator<ThreadAllocator>::IsUsable() const
{
    return t_ThreadStackAllocator != nullptr;
}

// The sums read other threads' counters without their locks: a momentary figure for reports.
template <class ThreadAllocator> uint64_t TLSAllocator<ThreadAllocator>::GetAllocatedBytes() const
{
    uint64_t total = 0;
    for (ThreadAllocator* allocator : m_Threads)
        if (allocator != nullptr)
            total += allocator->GetAllocatedBytes();
    return total;
}

// Threads that peaked at 3 MB and 5 MB at different moments give 8 MB. A thread's peak leaves the
// sum once ThreadCleanup clears its entry.
template <class ThreadAllocator> uint64_t TLSAllocator<ThreadAllocator>::GetPeakAllocatedBytes() const
{
    uint64_t total = 0;
    for (ThreadAllocator* allocator : m_Threads)
        if (allocator != nullptr)
            total += allocator->GetPeakAllocatedBytes();
    return total;
}

template <class ThreadAllocator> uint64_t TLSAllocator<ThreadAllocator>::GetReservedBytes() const
{
    uint64_t total = 0;
    for (ThreadAllocator* allocator : m_Threads)
        if (allocator != nullptr)
            total += allocator->GetReservedBytes();
    return total;
}

template <class ThreadAllocator> uint64_t TLSAllocator<ThreadAllocator>::GetOverheadBytes() const
{
    uint64_t total = 0;
    for (ThreadAllocator* allocator : m_Threads)
        if (allocator != nullptr)
            total += allocator->GetOverheadBytes();
    return total;
}

// Must run on the thread that will use the allocator. The static_cast is unchecked, so the
// argument has to be a ThreadAllocator; ThreadCleanup destroys it later.
template <class ThreadAllocator> void TLSAllocator<ThreadAllocator>::ThreadInitialize(BaseAllocator* allocator)
{
    ThreadAllocator* threadAllocator = static_cast<ThreadAllocator*>(allocator);
    t_ThreadStackAllocator = threadAllocator;
    Mutex::AutoLock lock(m_ThreadsMutex);
    for (ThreadAllocator*& entry : m_Threads)
    {
        // Entries cleared by ThreadCleanup are used again, so threads that have ended take up no
        // room.
        if (entry == nullptr)
        {
            entry = threadAllocator;
            return;
        }
    }
}

template <class ThreadAllocator> void TLSAllocator<ThreadAllocator>::ThreadCleanup()
{
    ThreadAllocator* allocator = t_ThreadStackAllocator;
    if (allocator == nullptr)
        return;
    // Unbinding comes first, so nothing this thread does during the teardown reaches the dying
    // allocator. The object is destroyed after the mutex is released, which keeps the call into
    // the manager outside the lock.
    t_ThreadStackAllocator = nullptr;
    {
        Mutex::AutoLock lock(m_ThreadsMutex);
        for (ThreadAllocator*& entry : m_Threads)
            if (entry == allocator)
                entry = nullptr;
    }
    DestroyThreadAllocator(allocator);
}

template <class ThreadAllocator> void TLSAllocator<ThreadAllocator>::FrameMaintenance(bool cleanup)
{
    if (ThreadAllocator* allocator = t_ThreadStackAllocator)
        allocator->FrameMaintenance(cleanup);
}

// The header declares this instantiation extern, so its member code is emitted here and other
// sources link against it.
template class TLSAllocator<StackAllocator>;
