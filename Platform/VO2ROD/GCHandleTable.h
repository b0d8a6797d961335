#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

struct ScriptingObject;

// Handles to managed objects for memory the collector does not scan. A handle is (slot << 2) | kind,
// each kind with slots of its own; slots start at 1 so that no valid handle is 0. Pages never move: weak slots are registered with
// the collector by address.
class GCHandleTable
{
public:
    enum Kind : uint32_t
    {
        // Cleared once the target is unreachable, before its finalizer runs.
        kWeak = 1,
        kStrong = 2,
        // Tracks resurrection: cleared only when the target is gone for good, so a finalizer that
        // stores the target somewhere reachable leaves the handle readable.
        kWeakTrackResurrection = 3,
    };

    static GCHandleTable& Get();

    uint32_t New(ScriptingObject* object, Kind kind);
    ScriptingObject* GetTarget(uint32_t handle) const;
    void Free(uint32_t handle);
    // The non-null targets of the strong handles, copied so that callers may use handles meanwhile.
    std::vector<ScriptingObject*> GetStrongTargets() const;

private:
    static constexpr uint32_t kSlotsPerPage = 4096;
    static constexpr uint32_t kMaxPages = 1024;

    // The table is used until the process ends (a thread's attachment frees its handle at thread
    // exit, the main thread's after the engine's allocators are gone), so its lists live on the C
    // heap, as its weak pages do.
    template <typename T>
    struct SystemAllocator
    {
        typedef T value_type;
        SystemAllocator() = default;
        template <typename U>
        SystemAllocator(const SystemAllocator<U>&)
        {
        }
        T* allocate(size_t count)
        {
            if (void* memory = std::malloc(count * sizeof(T)))
                return static_cast<T*>(memory);
            throw std::bad_alloc();
        }
        void deallocate(T* memory, size_t) { std::free(memory); }
        template <typename U>
        bool operator==(const SystemAllocator<U>&) const
        {
            return true;
        }
        template <typename U>
        bool operator!=(const SystemAllocator<U>&) const
        {
            return false;
        }
    };

    struct Pool
    {
        // Strong pages are scanned roots; weak pages hold hidden pointers and are not scanned.
        void** pages[kMaxPages] = {};
        uint32_t next = 1;
        std::vector<uint32_t, SystemAllocator<uint32_t>> freeSlots;
        // A weak slot of a collected target reads null like a freed one: this tells them apart, so a
        // second free of one handle cannot put its slot on the free list twice.
        std::vector<bool, SystemAllocator<bool>> inUse;
    };

    GCHandleTable() = default;
    void** SlotAddress(const Pool& pool, uint32_t slot) const;
    bool EnsureSlot(Pool& pool, Kind kind, uint32_t slot);

    mutable std::mutex m_Mutex;
    Pool m_Pools[3];
};
