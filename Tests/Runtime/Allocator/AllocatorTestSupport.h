#pragma once
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

// A real heap allocator over malloc that keeps statistics, knows its blocks and can be told to fail.
// Calls that break the allocator contract (a foreign pointer reaching Reallocate or Deallocate) are
// counted instead of corrupting anything.
class TestAllocator : public BaseAllocator
{
public:
    // A nominal figure that goes only into the statistics; no extra bytes are requested for it.
    static constexpr size_t kOverhead = 8;

    explicit TestAllocator(const char* name, int* destroyedCounter = nullptr)
        : BaseAllocator(name), m_DestroyedCounter(destroyedCounter)
    {
    }
    // Blocks still held are freed without updating the statistics. The counter lives outside the
    // object, so a test can read it after the allocator is gone.
    ~TestAllocator() override
    {
        for (const Block& block : m_Blocks)
            std::free(block.ptr);
        if (m_DestroyedCounter != nullptr)
            ++*m_DestroyedCounter;
    }

    void* Allocate(size_t size, size_t alignment) override
    {
        // Recorded before the failure switch is checked, so refused requests are visible to the
        // test too.
        ++allocateCalls;
        lastSize = size;
        lastAlignment = alignment;
        if (failAllocate)
            return nullptr;
        void* ptr = nullptr;
        // posix_memalign accepts only powers of two that are multiples of the pointer size; for
        // another alignment, such as 4 on a 64-bit target, this returns null.
        if (posix_memalign(&ptr, alignment, size) != 0)
            return nullptr;
        m_Blocks.insert(Block{ptr, size});
        RegisterAllocationData(size, kOverhead);
        return ptr;
    }
    void* Reallocate(void* ptr, size_t size, size_t alignment) override
    {
        ++reallocateCalls;
        if (!Contains(ptr))
        {
            ++foreignPointerCalls;
            return nullptr;
        }
        // A failed reallocation leaves the old block valid and registered, here and when the inner
        // Allocate fails.
        if (failReallocate)
            return nullptr;
        // Going through Allocate and Deallocate keeps the statistics right, but also raises their
        // call counters: one successful reallocation counts once in all three. failAllocate makes
        // it fail as well.
        void* newPtr = Allocate(size, alignment);
        if (newPtr == nullptr)
            return nullptr;
        const size_t oldSize = GetPtrSize(ptr);
        // Copies the smaller of both sizes: growing 16 to 32 copies 16 bytes, shrinking 32 to 8
        // copies 8.
        std::memcpy(newPtr, ptr, oldSize < size ? oldSize : size);
        Deallocate(ptr);
        return newPtr;
    }
    void Deallocate(void* ptr) override
    {
        ++deallocateCalls;
        auto it = m_Blocks.find(Block{ptr, 0});
        if (it == m_Blocks.end())
        {
            ++foreignPointerCalls;
            return;
        }
        // The size is read from the set entry, so this has to come before the erase.
        RegisterDeallocationData(it->size, kOverhead);
        std::free(ptr);
        m_Blocks.erase(it);
    }
    // Matches start addresses only; a pointer into the middle of a block is not contained.
    bool Contains(const void* ptr) const override { return m_Blocks.count(Block{const_cast<void*>(ptr), 0}) != 0; }
    size_t GetPtrSize(const void* ptr) const override
    {
        auto it = m_Blocks.find(Block{const_cast<void*>(ptr), 0});
        return it == m_Blocks.end() ? 0 : it->size;
    }
    bool IsUsable() const override { return usable; }
    void ThreadInitialize(BaseAllocator* allocator) override { threadInitializedWith.push_back(allocator); }
    void ThreadCleanup() override { ++threadCleanupCalls; }
    void FrameMaintenance(bool cleanup) override { frameMaintenance.push_back(cleanup); }

    bool failAllocate = false;
    bool failReallocate = false;
    bool usable = true;
    int allocateCalls = 0;
    int reallocateCalls = 0;
    int deallocateCalls = 0;
    int foreignPointerCalls = 0;
    int threadCleanupCalls = 0;
    size_t lastSize = 0;
    size_t lastAlignment = 0;
    std::vector<BaseAllocator*> threadInitializedWith;
    std::vector<bool> frameMaintenance;

private:
    struct Block
    {
        void* ptr;
        size_t size;
        // Ordering by address alone lets a lookup use a dummy size of 0.
        bool operator<(const Block& o) const { return ptr < o.ptr; }
    };
    std::set<Block> m_Blocks;
    int* m_DestroyedCounter;
};

// Collects the log records posted while it lives (message and mode).
class LogRecorder
{
public:
    struct Entry
    {
        std::string message;
        int32_t mode;
    };

    LogRecorder()
    {
        // Set before registering, and cleared only after unregistering, so the callback finds a
        // live recorder for as long as it is registered.
        s_Current = this;
        GetGlobalCallbacks().logCallbacks.Register(&LogRecorder::OnLog);
    }
    ~LogRecorder()
    {
        GetGlobalCallbacks().logCallbacks.Unregister(&LogRecorder::OnLog);
        s_Current = nullptr;
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // The mode of the first record whose message starts with the text; -1 when none did.
    int32_t ModeOf(const std::string& prefix) const
    {
        for (const Entry& e : entries)
            if (e.message.compare(0, prefix.size(), prefix) == 0)
                return e.mode;
        return -1;
    }

    std::vector<Entry> entries;

private:
    static void OnLog(const LogRecord& record, LogType, bool)
    {
        if (s_Current != nullptr)
            s_Current->entries.push_back(Entry{record.message, record.mode});
    }
    static inline LogRecorder* s_Current = nullptr;
};

// A manager of its own, so tests can drive start-up and shutdown without touching the engine's.
class LocalMemoryManager
{
public:
    LocalMemoryManager() : m_Manager(MemoryManager::CreateInArena(m_Arena, sizeof(m_Arena))) {}
    // The manager was constructed inside m_Arena, so its destructor is called directly; delete
    // would try to free memory that belongs to this object.
    ~LocalMemoryManager() { m_Manager->~MemoryManager(); }
    LocalMemoryManager(const LocalMemoryManager&) = delete;
    LocalMemoryManager& operator=(const LocalMemoryManager&) = delete;
    MemoryManager* operator->() { return m_Manager; }
    MemoryManager& operator*() { return *m_Manager; }

private:
    // The whole arena is part of this object, so a local variable of this type takes that much
    // stack.
    alignas(64) char m_Arena[MemoryManager::kDefaultArenaSize];
    MemoryManager* m_Manager;
};
