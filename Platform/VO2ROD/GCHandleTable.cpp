/*
 * Stores object references in paged slots and hands out integers that encode slot and kind. New
 * takes a freed slot or the next fresh one, GetTarget decodes the handle and reads the slot, and
 * Free empties it for reuse. One mutex guards the bookkeeping; weak slots are also cleared by the
 * collector, so they are read under its own lock. The scripting functions at the end forward to
 * this table or to GarbageCollector.
 */
#include "Platform/VO2ROD/GCHandleTable.h"
#include <cstdlib>
#include <gc/gc.h>
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

GCHandleTable& GCHandleTable::Get()
{
    // Never destroyed: threads still running at process exit may use it.
    static GCHandleTable& table = *new GCHandleTable();
    return table;
}

// Slot 5000 is entry 904 of page 1. The page index is not checked here, so callers pass slots
// below the pool's next.
void** GCHandleTable::SlotAddress(const Pool& pool, uint32_t slot) const
{
    void** page = pool.pages[slot / kSlotsPerPage];
    return page != nullptr ? &page[slot % kSlotsPerPage] : nullptr;
}

bool GCHandleTable::EnsureSlot(Pool& pool, Kind kind, uint32_t slot)
{
    uint32_t pageIndex = slot / kSlotsPerPage;
    // 1024 pages of 4096 entries give 4,194,304 slots per kind, slot 0 being unused; beyond that
    // New returns 0.
    if (pageIndex >= kMaxPages)
        return false;
    if (pool.pages[pageIndex] == nullptr)
    {
        size_t bytes = kSlotsPerPage * sizeof(void*);
        // Both allocators return zeroed memory, so an entry not yet written reads as null.
        void* page = kind == kStrong ? GarbageCollector::AllocateRoot(bytes) : std::calloc(1, bytes);
        if (page == nullptr)
            return false;
        pool.pages[pageIndex] = static_cast<void**>(page);
    }
    return true;
}

uint32_t GCHandleTable::New(ScriptingObject* object, Kind kind)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Kinds run from 1 to 3, pools from 0 to 2.
    Pool& pool = m_Pools[kind - 1];
    uint32_t slot;
    if (!pool.freeSlots.empty())
    {
        // The slot freed last is reused first, so the number of a freed handle can soon name
        // another object.
        slot = pool.freeSlots.back();
        pool.freeSlots.pop_back();
    }
    else
    {
        // The page is secured before next advances, so a failed allocation leaves the pool
        // unchanged and a later call can try again.
        if (!EnsureSlot(pool, kind, pool.next))
            return 0;
        slot = pool.next++;
        pool.inUse.resize(pool.next, false);
    }
    pool.inUse[slot] = true;
    void** address = SlotAddress(pool, slot);
    if (kind == kStrong)
        *address = object;
    else if (object != nullptr)
    {
        *address = reinterpret_cast<void*>(GC_HIDE_POINTER(object));
        // The link is registered by slot address, after the hidden value is in place; from here on
        // the collector may null the slot by itself.
        if (kind == kWeakTrackResurrection)
            GC_register_long_link(address, object);
        else
            GC_general_register_disappearing_link(address, object);
    }
    else
        *address = nullptr;
    // Slot 5 of the strong kind gives (5 << 2) | 2 = 22; decoding takes 22 & 3 = 2 and 22 >> 2 =
    // 5.
    return (slot << 2) | kind;
}

namespace
{
struct RevealRequest
{
    void** address;
    ScriptingObject* result;
};

void* RevealUnderLock(void* data)
{
    RevealRequest* request = static_cast<RevealRequest*>(data);
    void* hidden = *request->address;
    // Hiding a pointer inverts its bits, so revealing a cleared slot without the null test would
    // yield an all-ones address.
    request->result = hidden != nullptr ? reinterpret_cast<ScriptingObject*>(GC_REVEAL_POINTER(
                                              reinterpret_cast<GC_hidden_pointer>(hidden)))
                                        : nullptr;
    return nullptr;
}
} // namespace

ScriptingObject* GCHandleTable::GetTarget(uint32_t handle) const
{
    uint32_t kind = handle & 3;
    uint32_t slot = handle >> 2;
    if (kind == 0 || slot == 0)
        return nullptr;
    const Pool& pool = m_Pools[kind - 1];
    void** address;
    {
        // The mutex covers next and the page pointer. The address remains usable after it is
        // released, since pages are not freed or moved.
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (slot >= pool.next)
            return nullptr;
        address = SlotAddress(pool, slot);
    }
    if (address == nullptr)
        return nullptr;
    if (kind == kStrong)
        return static_cast<ScriptingObject*>(*address);
    // Under the collector's lock the link cannot be cleared half-way through the read.
    RevealRequest request = {address, nullptr};
    GC_call_with_alloc_lock(&RevealUnderLock, &request);
    return request.result;
}

void GCHandleTable::Free(uint32_t handle)
{
    uint32_t kind = handle & 3;
    uint32_t slot = handle >> 2;
    if (kind == 0 || slot == 0)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    Pool& pool = m_Pools[kind - 1];
    if (slot >= pool.next || !pool.inUse[slot])
        return;
    pool.inUse[slot] = false;
    void** address = SlotAddress(pool, slot);
    // The link must go before the slot is reused, or the old target's death would null the next
    // owner's entry. A null slot has no link to remove.
    if (kind == kWeak && *address != nullptr)
        GC_unregister_disappearing_link(address);
    else if (kind == kWeakTrackResurrection && *address != nullptr)
        GC_unregister_long_link(address);
    *address = nullptr;
    pool.freeSlots.push_back(slot);
}

std::vector<ScriptingObject*> GCHandleTable::GetStrongTargets() const
{
    std::vector<ScriptingObject*> targets;
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Pool& pool = m_Pools[kStrong - 1];
    // Free nulls its slot, so the null test below skips freed slots as well as handles made for
    // null.
    for (uint32_t slot = 1; slot < pool.next; ++slot)
    {
        void** address = SlotAddress(pool, slot);
        if (address != nullptr && *address != nullptr)
            targets.push_back(static_cast<ScriptingObject*>(*address));
    }
    return targets;
}

uint32_t scripting_gchandle_new(ScriptingObjectPtr object, bool)
{
    // The collector never moves objects, so every strong handle is pinned.
    return GCHandleTable::Get().New(object, GCHandleTable::kStrong);
}

uint32_t scripting_gchandle_new_weakref(ScriptingObjectPtr object, bool trackResurrection)
{
    return GCHandleTable::Get().New(object,
                                    trackResurrection ? GCHandleTable::kWeakTrackResurrection : GCHandleTable::kWeak);
}

ScriptingObjectPtr scripting_gchandle_get_target(uint32_t handle)
{
    return GCHandleTable::Get().GetTarget(handle);
}

void scripting_gchandle_free(uint32_t handle)
{
    GCHandleTable::Get().Free(handle);
}

// Finalizers for what this collection finds run later on the finalizer thread;
// scripting_gc_wait_for_pending_finalizers waits for them.
void scripting_gc_collect()
{
    GarbageCollector::Collect();
}

int64_t scripting_gc_get_heap_size()
{
    return GarbageCollector::GetHeapSize();
}

// Heap size less the collector's free bytes, so garbage not yet reclaimed still counts as used.
int64_t scripting_gc_get_used_size()
{
    return GarbageCollector::GetUsedSize();
}

void scripting_gc_suppress_finalize(ScriptingObjectPtr object)
{
    GarbageCollector::SuppressFinalize(object);
}

void scripting_gc_reregister_for_finalize(ScriptingObjectPtr object)
{
    // The same class test as at allocation, so this call does not queue objects that have no
    // finalizer to run.
    if (object != nullptr && object->klass->hasFinalizer)
        GarbageCollector::RegisterForFinalization(object);
}

// Returns at once when called from the finalizer thread or while that thread is not running.
void scripting_gc_wait_for_pending_finalizers()
{
    GarbageCollector::WaitForPendingFinalizers();
}
