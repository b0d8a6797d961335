#pragma once
#include <cstdint>
#include "Runtime/Profiler/ProfilerRegistry.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/DynamicArray.h"

// What a create-category callback receives.
struct ProfilerCategoryDesc
{
    uint16_t id;
    uint16_t flags;
    // The category's value from the profiler's table (its packed colour).
    uint32_t color;
    const char* name;
};

typedef void (*ProfilerCreateCategoryCallback)(const ProfilerCategoryDesc* category, void* userData);

// The profiler-callbacks interface native plug-ins look up in the plug-in interface registry.
// Every function answers 0 on success and -1 on failure.
struct ProfilerCallbacksInterface
{
    static constexpr uint64_t kGUIDHigh = 0x572FDB38CE3C4B1Full;
    static constexpr uint64_t kGUIDLow = 0xA6071A9A7C4F52D8ull;

    int32_t (*RegisterCreateCategoryCallback)(ProfilerCreateCategoryCallback callback, void* userData);
    int32_t (*UnregisterCreateCategoryCallback)(ProfilerCreateCategoryCallback callback, void* userData);
    int32_t (*RegisterCreateMarkerCallback)(ProfilerMarkerCreatedCallback callback, void* userData);
    int32_t (*UnregisterCreateMarkerCallback)(ProfilerMarkerCreatedCallback callback, void* userData);
    int32_t (*RegisterMarkerEventCallback)(const ProfilerMarkerDesc* marker, ProfilerMarkerEventCallback callback,
                                           void* userData);
    int32_t (*UnregisterMarkerEventCallback)(const ProfilerMarkerDesc* marker, ProfilerMarkerEventCallback callback,
                                             void* userData);
    int32_t (*RegisterFrameCallback)(ProfilerFrameCallback callback, void* userData);
    int32_t (*UnregisterFrameCallback)(ProfilerFrameCallback callback, void* userData);
    int32_t (*RegisterCreateThreadCallback)(ProfilerThreadCreatedCallback callback, void* userData);
    int32_t (*UnregisterCreateThreadCallback)(ProfilerThreadCreatedCallback callback, void* userData);
};

// The state behind the interface: forwards registrations to the profiler and keeps what it needs
// to undo them while the profiler may be calling them from other threads.
class ProfilerCallbacks
{
public:
    enum
    {
        kMaxCategoryCallbacks = 4,
        kMaxMarkerCallbacks = 4,
    };

    // Registers its own frame callback when a profiler exists.
    ProfilerCallbacks();
    // Takes back everything it registered with the profiler and frees every record.
    ~ProfilerCallbacks();
    ProfilerCallbacks(const ProfilerCallbacks&) = delete;
    ProfilerCallbacks& operator=(const ProfilerCallbacks&) = delete;

    int32_t RegisterCreateCategoryCallback(ProfilerCreateCategoryCallback callback, void* userData);
    int32_t UnregisterCreateCategoryCallback(ProfilerCreateCategoryCallback callback, void* userData);
    int32_t RegisterCreateMarkerCallback(ProfilerMarkerCreatedCallback callback, void* userData);
    int32_t UnregisterCreateMarkerCallback(ProfilerMarkerCreatedCallback callback, void* userData);
    int32_t RegisterMarkerEventCallback(const ProfilerMarkerDesc* marker, ProfilerMarkerEventCallback callback,
                                        void* userData);
    // A null marker removes the callback from every marker; a null userData matches any.
    int32_t UnregisterMarkerEventCallback(const ProfilerMarkerDesc* marker, ProfilerMarkerEventCallback callback,
                                          void* userData);
    int32_t RegisterFrameCallback(ProfilerFrameCallback callback, void* userData);
    int32_t UnregisterFrameCallback(ProfilerFrameCallback callback, void* userData);
    int32_t RegisterCreateThreadCallback(ProfilerThreadCreatedCallback callback, void* userData);
    int32_t UnregisterCreateThreadCallback(ProfilerThreadCreatedCallback callback, void* userData);

    // Records waiting to be freed (both lists), for diagnostics.
    size_t GetPendingFreeCount();

private:
    // The profiler calls the wrappers with the slot's address; the slot leads back to its lock.
    struct CategorySlot
    {
        ProfilerCreateCategoryCallback callback;
        void* userData;
        ProfilerCallbacks* owner;
    };
    struct MarkerEntry
    {
        ProfilerMarkerCreatedCallback callback;
        void* userData;
        ProfilerCallbacks* owner;
    };
    struct MarkerEventRegistration
    {
        const ProfilerMarkerDesc* marker;
        ProfilerMarkerEventRecord* record;
    };

    static void CategoryWrapper(uint16_t category, void* slot);
    static void MarkerForwarder(const ProfilerMarkerDesc* marker, void* entry);
    static void FreePendingRecords(void* self);

    ReadWriteSpinLock m_CategoryLock;
    CategorySlot m_CategorySlots[kMaxCategoryCallbacks];
    ReadWriteSpinLock m_MarkerLock;
    // Fixed slots: the profiler keeps each entry's address, so registered entries never move.
    MarkerEntry m_MarkerEntries[kMaxMarkerCallbacks];
    ReadWriteLock m_MarkerEventLock;
    dynamic_array<MarkerEventRegistration> m_MarkerEventRegistrations;
    Mutex m_PendingFreeLock;
    dynamic_array<ProfilerMarkerEventRecord*> m_PendingFree[2];
    int32_t m_PendingIndex;
};

// The table, and the start-up step that creates the process's object and registers the table in
// the plug-in interface registry (run again, it does nothing).
ProfilerCallbacksInterface& GetProfilerCallbacksInterface();
void RegisterProfilerCallbacksInterface();
// The process's object; null before the start-up step.
ProfilerCallbacks* GetProfilerCallbacks();
