/*
 * One process-wide pointer holds the installed registry, and each free function loads it and
 * forwards its arguments unchanged. A false answer therefore means either that no registry is
 * installed or that the registry refused. Nothing is stored or replayed here: a request made
 * before installation is lost unless the caller repeats it.
 */
#include "Runtime/Profiler/ProfilerRegistry.h"
#include <atomic>

// No recording profiler is built into this program: until one is installed there is nothing to
// register with, and the plug-in interface passes each refusal on as its failure code.

namespace
{
// Constant-initialised, so marker records filled during static construction can query it in any
// order and read null.
std::atomic<ProfilerRegistry*> s_Registry{nullptr};
}

ProfilerRegistry* GetProfilerRegistry()
{
    // Pairs with the release store in SetProfilerRegistry: a thread that sees the pointer also
    // sees the registry's earlier set-up.
    return s_Registry.load(std::memory_order_acquire);
}

void SetProfilerRegistry(ProfilerRegistry* registry)
{
    // Only the pointer is replaced: the previous registry is not deleted, and null uninstalls it.
    s_Registry.store(registry, std::memory_order_release);
}

bool ProfilerCreateMarker(ProfilerMarkerRecord& record)
{
    // Loaded once into a local, so the null check and the call use the same registry even if
    // another thread swaps it in between.
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->CreateMarker(record);
}

bool ProfilerRegisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback callback, void* userData)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->RegisterCategoryCreatedCallback(callback, userData);
}

bool ProfilerUnregisterCategoryCreatedCallback(ProfilerCategoryCreatedCallback callback, void* userData)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    // Goes to the registry installed now, which need not be the one that took the registration.
    return registry != nullptr && registry->UnregisterCategoryCreatedCallback(callback, userData);
}

bool ProfilerRegisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback callback, void* userData)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->RegisterMarkerCreatedCallback(callback, userData);
}

bool ProfilerUnregisterMarkerCreatedCallback(ProfilerMarkerCreatedCallback callback, void* userData)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->UnregisterMarkerCreatedCallback(callback, userData);
}

bool ProfilerLinkMarkerEventRecord(const ProfilerMarkerDesc* marker, ProfilerMarkerEventRecord& record)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    // The record is passed by reference for linking into a chain, so its owner must keep it alive
    // while it is linked.
    return registry != nullptr && registry->LinkMarkerEventRecord(marker, record);
}

bool ProfilerUnlinkMarkerEventRecord(const ProfilerMarkerDesc* marker, ProfilerMarkerEventRecord& record)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->UnlinkMarkerEventRecord(marker, record);
}

bool ProfilerRegisterFrameCallback(ProfilerFrameCallback callback, void* userData)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->RegisterFrameCallback(callback, userData);
}

bool ProfilerUnregisterFrameCallback(ProfilerFrameCallback callback, void* userData)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->UnregisterFrameCallback(callback, userData);
}

bool ProfilerRegisterThreadCreatedCallback(ProfilerThreadCreatedCallback callback, void* userData)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->RegisterThreadCreatedCallback(callback, userData);
}

bool ProfilerUnregisterThreadCreatedCallback(ProfilerThreadCreatedCallback callback, void* userData)
{
    ProfilerRegistry* registry = GetProfilerRegistry();
    return registry != nullptr && registry->UnregisterThreadCreatedCallback(callback, userData);
}
