/*
 * Connects plug-in callbacks to the profiler through a table of free functions that forward to one
 * process-wide object. Category and marker-created callbacks occupy fixed slots whose addresses
 * the profiler holds; static wrappers copy a slot under its lock and call the plug-in from the
 * copy. Marker event callbacks use heap records linked into the profiler, and removed records pass
 * through two lists, emptied in turn by a frame callback, before they are freed. Frame and thread
 * callbacks go straight to the profiler. The registration methods answer kFailure while no
 * profiler exists.
 */
#include "Runtime/GfxDevice/ProfilerCallbacks.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include "Runtime/Profiler/ProfilerCategory.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
constexpr int32_t kSuccess = 0;
constexpr int32_t kFailure = -1;

// Holds the read lock for a scope, so the wrappers can copy a slot and release the lock before
// they call out.
class ReadSpinLocked
{
public:
    explicit ReadSpinLocked(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.ReadLock(); }
    ~ReadSpinLocked() { m_Lock.ReadUnlock(); }
    ReadSpinLocked(const ReadSpinLocked&) = delete;
    ReadSpinLocked& operator=(const ReadSpinLocked&) = delete;

private:
    ReadWriteSpinLock& m_Lock;
};

// The write counterpart. The registration methods return from inside the locked scope when no slot
// fits, and the destructor releases the lock on that path too.
class WriteSpinLocked
{
public:
    explicit WriteSpinLocked(ReadWriteSpinLock& lock) : m_Lock(lock) { m_Lock.WriteLock(); }
    ~WriteSpinLocked() { m_Lock.WriteUnlock(); }
    WriteSpinLocked(const WriteSpinLocked&) = delete;
    WriteSpinLocked& operator=(const WriteSpinLocked&) = delete;

private:
    ReadWriteSpinLock& m_Lock;
};

ProfilerCallbacks* s_Instance = nullptr;

bool ProfilerExists()
{
    return GetProfilerRegistry() != nullptr;
}

void FreeRecord(ProfilerMarkerEventRecord* record)
{
    FreeWithLabel(record, kMemProfiler);
}
} // namespace

ProfilerCallbacks::ProfilerCallbacks()
    : m_CategorySlots(), m_MarkerEntries(),
      m_MarkerEventRegistrations(kMemProfiler), m_PendingFree{dynamic_array<ProfilerMarkerEventRecord*>(kMemProfiler),
                                                              dynamic_array<ProfilerMarkerEventRecord*>(kMemProfiler)},
      m_PendingIndex(0)
{
    // The profiler hands the wrappers nothing but a slot address, so each slot must lead back to
    // this object. The owner is set once and never cleared with the slot, which lets a wrapper
    // read it before it holds the lock.
    for (CategorySlot& slot : m_CategorySlots)
        slot.owner = this;
    for (MarkerEntry& entry : m_MarkerEntries)
        entry.owner = this;
    if (ProfilerExists())
        ProfilerRegisterFrameCallback(&FreePendingRecords, this);
}

// Detaches from the profiler first and frees records second, because a record freed while still
// linked would leave the profiler with a dangling pointer.
ProfilerCallbacks::~ProfilerCallbacks()
{
    // Without a profiler there is nothing to detach from, but the records below are still this
    // object's to free.
    if (ProfilerExists())
    {
        for (CategorySlot& slot : m_CategorySlots)
        {
            // A null callback marks a free slot, which has no registration to take back.
            if (slot.callback != nullptr)
                ProfilerUnregisterCategoryCreatedCallback(&CategoryWrapper, &slot);
        }
        for (MarkerEntry& entry : m_MarkerEntries)
        {
            if (entry.callback != nullptr)
                ProfilerUnregisterMarkerCreatedCallback(&MarkerForwarder, &entry);
        }
        ProfilerUnregisterFrameCallback(&FreePendingRecords, this);
        for (const MarkerEventRegistration& registration : m_MarkerEventRegistrations)
            ProfilerUnlinkMarkerEventRecord(registration.marker, *registration.record);
    }
    for (dynamic_array<ProfilerMarkerEventRecord*>& pending : m_PendingFree)
    {
        for (ProfilerMarkerEventRecord* record : pending)
            FreeRecord(record);
    }
    // Unregistering moves a record out of this array and into a pending list, so no record is met
    // in both loops and freed twice.
    for (const MarkerEventRegistration& registration : m_MarkerEventRegistrations)
        FreeRecord(registration.record);
}

void ProfilerCallbacks::CategoryWrapper(uint16_t category, void* slotPointer)
{
    const CategorySlot* slot = static_cast<const CategorySlot*>(slotPointer);
    // The plug-in is called from this copy after the lock is released. It may therefore unregister
    // itself from inside the callback, which takes the write lock of the same slots.
    CategorySlot entry;
    {
        // Unregistration clears slots in place while the profiler may be calling from another thread.
        ReadSpinLocked lock(slot->owner->m_CategoryLock);
        entry = *slot;
    }
    // The slot may have been cleared between the profiler's decision to call and the copy above.
    if (entry.callback == nullptr)
        return;
    const ProfilerCategoryInfo* info = GetProfilerCategoryInfo(category);
    // The description lives on this stack frame, so the plug-in may use the pointer only during
    // the call. An unknown category is still reported, with colour 0 and a null name.
    ProfilerCategoryDesc desc;
    desc.id = category;
    desc.flags = 0;
    desc.color = info != nullptr ? info->colorValue : 0;
    desc.name = info != nullptr ? info->name : nullptr;
    entry.callback(&desc, entry.userData);
}

void ProfilerCallbacks::MarkerForwarder(const ProfilerMarkerDesc* marker, void* entryPointer)
{
    const MarkerEntry* entry = static_cast<const MarkerEntry*>(entryPointer);
    MarkerEntry copy;
    {
        ReadSpinLocked lock(entry->owner->m_MarkerLock);
        copy = *entry;
    }
    if (copy.callback != nullptr)
        copy.callback(marker, copy.userData);
}

// Ages removed records by swapping two lists once per frame callback. With index 0, a record
// removed now enters list 0; the next callback frees list 1 and sets the index to 1; the one after
// frees list 0 and the record with it.
void ProfilerCallbacks::FreePendingRecords(void* selfPointer)
{
    ProfilerCallbacks* self = static_cast<ProfilerCallbacks*>(selfPointer);
    Mutex::AutoLock lock(self->m_PendingFreeLock);
    // Skipping the swap changes nothing here, since no record is waiting to age.
    if (self->m_PendingFree[0].empty() && self->m_PendingFree[1].empty())
        return;
    // Records removed during this frame wait in the current list for one more frame: a marker on
    // another thread may still be walking past them.
    const int32_t older = 1 - self->m_PendingIndex;
    for (ProfilerMarkerEventRecord* record : self->m_PendingFree[older])
        FreeRecord(record);
    self->m_PendingFree[older].clear();
    // The list just emptied collects the next removals, while the other one waits until the
    // following callback.
    self->m_PendingIndex = older;
}

// Claims the first free slot under the write lock, then gives its address to the profiler. With
// four slots, a fifth registration answers kFailure and leaves the others untouched.
int32_t ProfilerCallbacks::RegisterCreateCategoryCallback(ProfilerCreateCategoryCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    CategorySlot* slot = nullptr;
    {
        WriteSpinLocked lock(m_CategoryLock);
        for (CategorySlot& candidate : m_CategorySlots)
        {
            if (candidate.callback == nullptr)
            {
                slot = &candidate;
                break;
            }
        }
        if (slot == nullptr)
            return kFailure;
        slot->callback = callback;
        slot->userData = userData;
    }
    // Done after the slot is filled, so the first call through the wrapper finds the callback and
    // its userData.
    ProfilerRegisterCategoryCreatedCallback(&CategoryWrapper, slot);
    return kSuccess;
}

int32_t ProfilerCallbacks::UnregisterCreateCategoryCallback(ProfilerCreateCategoryCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    CategorySlot* slot = nullptr;
    {
        WriteSpinLocked lock(m_CategoryLock);
        for (CategorySlot& candidate : m_CategorySlots)
        {
            // Callback and userData must both match, because one function may be registered
            // several times with different data. The null test keeps a null argument from matching
            // a free slot.
            if (candidate.callback != nullptr && candidate.callback == callback && candidate.userData == userData)
            {
                slot = &candidate;
                break;
            }
        }
        if (slot == nullptr)
            return kFailure;
        // Cleared before the profiler is told, so a wrapper call arriving in between finds null
        // and returns.
        slot->callback = nullptr;
        slot->userData = nullptr;
    }
    ProfilerUnregisterCategoryCreatedCallback(&CategoryWrapper, slot);
    return kSuccess;
}

int32_t ProfilerCallbacks::RegisterCreateMarkerCallback(ProfilerMarkerCreatedCallback callback, void* userData)
{
    // Null is refused because it is the sign of a free slot: an entry holding it would look
    // unclaimed.
    if (!ProfilerExists() || callback == nullptr)
        return kFailure;
    MarkerEntry* entry = nullptr;
    {
        // The limit is checked under the same lock that takes the slot, so racing registrations can
        // neither exceed it nor disturb entries the profiler already points at.
        WriteSpinLocked lock(m_MarkerLock);
        for (MarkerEntry& candidate : m_MarkerEntries)
        {
            if (candidate.callback == nullptr)
            {
                entry = &candidate;
                break;
            }
        }
        if (entry == nullptr)
            return kFailure;
        entry->callback = callback;
        entry->userData = userData;
    }
    ProfilerRegisterMarkerCreatedCallback(&MarkerForwarder, entry);
    return kSuccess;
}

int32_t ProfilerCallbacks::UnregisterCreateMarkerCallback(ProfilerMarkerCreatedCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    MarkerEntry* entry = nullptr;
    {
        WriteSpinLocked lock(m_MarkerLock);
        for (MarkerEntry& candidate : m_MarkerEntries)
        {
            if (candidate.callback != nullptr && candidate.callback == callback && candidate.userData == userData)
            {
                entry = &candidate;
                break;
            }
        }
        if (entry != nullptr)
        {
            // Cleared in place: the other entries keep their addresses and their forwarders.
            entry->callback = nullptr;
            entry->userData = nullptr;
        }
    }
    if (entry != nullptr)
        ProfilerUnregisterMarkerCreatedCallback(&MarkerForwarder, entry);
    return kSuccess;
}

// Allocates one record per registration, even for a repeated callback. The profiler links the
// record itself, so it needs a fixed address; the registration array stores just a pointer to it
// and may reallocate freely.
int32_t ProfilerCallbacks::RegisterMarkerEventCallback(const ProfilerMarkerDesc* marker,
                                                       ProfilerMarkerEventCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    ProfilerMarkerEventRecord* record = static_cast<ProfilerMarkerEventRecord*>(
        MallocWithLabel(sizeof(ProfilerMarkerEventRecord), kMemProfiler, 16, __FILE__, __LINE__));
    record->callback = callback;
    record->userData = userData;
    record->next = nullptr;
    m_MarkerEventLock.WriteLock();
    m_MarkerEventRegistrations.push_back(MarkerEventRegistration{marker, record});
    m_MarkerEventLock.WriteUnlock();
    ProfilerLinkMarkerEventRecord(marker, *record);
    return kSuccess;
}

// Works in three steps: move the matches out of the shared array under the lock, unlink their
// records from the profiler, then queue the records for delayed freeing.
int32_t ProfilerCallbacks::UnregisterMarkerEventCallback(const ProfilerMarkerDesc* marker,
                                                         ProfilerMarkerEventCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    dynamic_array<MarkerEventRegistration> removed(kMemTempAlloc);
    m_MarkerEventLock.WriteLock();
    // The loop header has no increment because a removal puts the last element into position i.
    // Removing A from [A, B, C] gives [C, B], and C must then be tested at the same index.
    for (size_t i = 0; i < m_MarkerEventRegistrations.size();)
    {
        // Copied by value, since the array position is overwritten below when the entry matches.
        const MarkerEventRegistration registration = m_MarkerEventRegistrations[i];
        const bool matches = (marker == nullptr || registration.marker == marker) &&
                             registration.record->callback == callback &&
                             (userData == nullptr || registration.record->userData == userData);
        if (!matches)
        {
            ++i;
            continue;
        }
        removed.push_back(registration);
        m_MarkerEventRegistrations[i] = m_MarkerEventRegistrations.back();
        m_MarkerEventRegistrations.pop_back();
        // With a marker given, one call removes one registration, so a callback registered twice
        // on it takes two calls. A null marker keeps going through the whole array.
        if (marker != nullptr)
            break;
    }
    m_MarkerEventLock.WriteUnlock();
    // No match is a failure, and nothing has been changed by then.
    if (removed.empty())
        return kFailure;
    // Unlinking must come before queueing: the wait in the pending lists covers threads already
    // past the link, not a record that can still be reached from its marker.
    for (const MarkerEventRegistration& registration : removed)
        ProfilerUnlinkMarkerEventRecord(registration.marker, *registration.record);
    Mutex::AutoLock lock(m_PendingFreeLock);
    // The index is read under the same lock that FreePendingRecords holds while it swaps the
    // lists, so a record cannot land in the list being freed.
    for (const MarkerEventRegistration& registration : removed)
        m_PendingFree[m_PendingIndex].push_back(registration.record);
    return kSuccess;
}

int32_t ProfilerCallbacks::RegisterFrameCallback(ProfilerFrameCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    // Passed on as it is, with no slot or record kept here, so undoing it is left to the caller.
    // The thread-created callbacks work the same way.
    ProfilerRegisterFrameCallback(callback, userData);
    return kSuccess;
}

int32_t ProfilerCallbacks::UnregisterFrameCallback(ProfilerFrameCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    ProfilerUnregisterFrameCallback(callback, userData);
    return kSuccess;
}

int32_t ProfilerCallbacks::RegisterCreateThreadCallback(ProfilerThreadCreatedCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    ProfilerRegisterThreadCreatedCallback(callback, userData);
    return kSuccess;
}

int32_t ProfilerCallbacks::UnregisterCreateThreadCallback(ProfilerThreadCreatedCallback callback, void* userData)
{
    if (!ProfilerExists())
        return kFailure;
    ProfilerUnregisterThreadCreatedCallback(callback, userData);
    return kSuccess;
}

size_t ProfilerCallbacks::GetPendingFreeCount()
{
    Mutex::AutoLock lock(m_PendingFreeLock);
    return m_PendingFree[0].size() + m_PendingFree[1].size();
}

namespace
{
// The interface table holds plain function pointers, which cannot name member functions, so each
// entry gets a free function of the same name. It looks up s_Instance on every call and answers
// kFailure before creation and after shutdown.
#define PROFILER_CALLBACKS_FORWARD(name, parameters, arguments)                                                        \
    int32_t name parameters                                                                                            \
    {                                                                                                                  \
        return s_Instance != nullptr ? s_Instance->name arguments : kFailure;                                          \
    }
PROFILER_CALLBACKS_FORWARD(RegisterCreateCategoryCallback, (ProfilerCreateCategoryCallback c, void* u), (c, u))
PROFILER_CALLBACKS_FORWARD(UnregisterCreateCategoryCallback, (ProfilerCreateCategoryCallback c, void* u), (c, u))
PROFILER_CALLBACKS_FORWARD(RegisterCreateMarkerCallback, (ProfilerMarkerCreatedCallback c, void* u), (c, u))
PROFILER_CALLBACKS_FORWARD(UnregisterCreateMarkerCallback, (ProfilerMarkerCreatedCallback c, void* u), (c, u))
PROFILER_CALLBACKS_FORWARD(RegisterMarkerEventCallback,
                           (const ProfilerMarkerDesc* m, ProfilerMarkerEventCallback c, void* u), (m, c, u))
PROFILER_CALLBACKS_FORWARD(UnregisterMarkerEventCallback,
                           (const ProfilerMarkerDesc* m, ProfilerMarkerEventCallback c, void* u), (m, c, u))
PROFILER_CALLBACKS_FORWARD(RegisterFrameCallback, (ProfilerFrameCallback c, void* u), (c, u))
PROFILER_CALLBACKS_FORWARD(UnregisterFrameCallback, (ProfilerFrameCallback c, void* u), (c, u))
PROFILER_CALLBACKS_FORWARD(RegisterCreateThreadCallback, (ProfilerThreadCreatedCallback c, void* u), (c, u))
PROFILER_CALLBACKS_FORWARD(UnregisterCreateThreadCallback, (ProfilerThreadCreatedCallback c, void* u), (c, u))
#undef PROFILER_CALLBACKS_FORWARD

void CreateAtStartup(void*)
{
    RegisterProfilerCallbacksInterface();
}

void DestroyAtShutdown(void*)
{
    ProfilerCallbacks* instance = s_Instance;
    // Cleared before destruction begins, so table calls that start from here on answer kFailure
    // instead of entering an object being torn down.
    s_Instance = nullptr;
    if (instance != nullptr)
    {
        // The object was built by placement new in labelled memory, so it is destroyed by hand and
        // its memory returned under the same label.
        instance->~ProfilerCallbacks();
        FreeWithLabel(instance, kMemProfiler);
    }
}

StaticInitRegistration s_ProfilerCallbacksInit(&CreateAtStartup, &DestroyAtShutdown, -9);
} // namespace

ProfilerCallbacksInterface& GetProfilerCallbacksInterface()
{
    // Static because the registry keeps just the address. The entries must follow the member order
    // of the struct: neighbouring Register and Unregister members share a type, so swapping them
    // would still compile.
    static ProfilerCallbacksInterface table = {
        &RegisterCreateCategoryCallback, &UnregisterCreateCategoryCallback, &RegisterCreateMarkerCallback,
        &UnregisterCreateMarkerCallback, &RegisterMarkerEventCallback,      &UnregisterMarkerEventCallback,
        &RegisterFrameCallback,          &UnregisterFrameCallback,          &RegisterCreateThreadCallback,
        &UnregisterCreateThreadCallback,
    };
    return table;
}

void RegisterProfilerCallbacksInterface()
{
    // A second object would replace the pointer and leave the first one registered with the
    // profiler but never destroyed.
    if (s_Instance != nullptr)
        return;
    void* memory = MallocWithLabel(sizeof(ProfilerCallbacks), kMemProfiler, 64, __FILE__, __LINE__);
    // Set before the table is registered, so a module that finds the interface can already reach a
    // live object through it.
    s_Instance = new (memory) ProfilerCallbacks();
    PluginInterfaceGUID guid = {ProfilerCallbacksInterface::kGUIDHigh, ProfilerCallbacksInterface::kGUIDLow};
    GetPluginInterfaces()->RegisterInterface(&guid, &GetProfilerCallbacksInterface());
}

ProfilerCallbacks* GetProfilerCallbacks()
{
    return s_Instance;
}
