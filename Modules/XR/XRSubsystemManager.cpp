/*
 * Holds the one subsystem manager and tears down what providers put in its lists. Instances point
 * to descriptors and descriptors to library records, so the destructor stops and deletes the
 * instances while both are still alive, and only then frees the rest.
 */
#include "Modules/XR/XRSubsystemManager.h"
#include "Modules/XR/XRSubsystemDescriptor.h"
#include "Modules/XR/XRSubsystemEntry.h"
#include "Modules/XR/XRSubsystemInstance.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<XRSubsystemManager> s_Manager(kMemVR, "XRSubsystemManager", "VR");

// Deletes under kMemVR, so whatever a provider puts in an owned list must have been allocated with
// that label.
template <typename T> void DeleteAll(dynamic_array<T*>& entries)
{
    for (T* entry : entries)
        VZ_DELETE(entry, kMemVR);
    entries.clear();
}
} // namespace

XRSubsystemManager::XRSubsystemManager(MemLabelId)
    : m_LibraryRecords(kMemVR), m_Descriptors(kMemVR), m_Providers(kMemVR), m_ProviderViews(kMemVR),
      m_ProviderLinks(kMemDynamicArray), m_Instances(kMemVR), m_InstanceLinks(kMemDynamicArray)
{
}

XRSubsystemManager::~XRSubsystemManager()
{
    // The managed wrappers go first: they must not reach an instance that is being torn down.
    if (GetMonoManagerPtr() != nullptr)
        InvokeClearManagedSubsystemInstances();
    // Stopping is a pass of its own because instances can share a library: unloading it for the
    // first would take it from a second one still running.
    for (XRSubsystemInstance* instance : m_Instances)
        instance->Stop();
    // Stopped instances may still run code from their library, so each is destroyed right after
    // its library is unloaded rather than before.
    for (XRSubsystemInstance* instance : m_Instances)
    {
        const XRSubsystemDescriptor* descriptor = instance->GetDescriptor();
        // Instances of one library reach Unload repeatedly, and the later calls do nothing. An
        // instance without a descriptor or library is just deleted.
        if (descriptor != nullptr && descriptor->GetLibrary() != nullptr)
            descriptor->GetLibrary()->library.Unload();
        VZ_DELETE(instance, kMemVR);
    }
    m_Instances.clear();
    DeleteAll(m_LibraryRecords);
    DeleteAll(m_Providers);
    m_ProviderViews.clear();
    m_ProviderLinks.clear();
    if (GetMonoManagerPtr() != nullptr)
        InvokeClearManagedSubsystemDescriptors();
    // The descriptors go after the instances, whose loop above reads them, and after the managed
    // side has let go of them.
    DeleteAll(m_Descriptors);
    m_LibraryRecords.clear_dealloc();
    m_Descriptors.clear_dealloc();
    m_Providers.clear_dealloc();
    m_ProviderViews.clear_dealloc();
    m_ProviderLinks.clear_dealloc();
    m_Instances.clear_dealloc();
    m_InstanceLinks.clear_dealloc();
}

XRSubsystemManager& GetXRSubsystemManager()
{
    return s_Manager.Get();
}
