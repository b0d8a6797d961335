#pragma once
#include "Modules/XR/XRLibrary.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/CoreString.h"

class XRSubsystemEntry;
class XRSubsystemInstance;

// A loaded provider library and the texts it was found by.
struct XRLibraryRecord
{
    core::string texts[4];
    XRLibrary library;
};

// Owns what providers load and make: libraries, descriptors and running instances. Nothing in the
// engine fills it; providers do, through the lists. Destruction stops every instance before any
// library goes away.
class XRSubsystemManager
{
public:
    explicit XRSubsystemManager(MemLabelId label);
    virtual ~XRSubsystemManager();
    XRSubsystemManager(const XRSubsystemManager&) = delete;
    XRSubsystemManager& operator=(const XRSubsystemManager&) = delete;

    // Owned, label "VR".
    dynamic_array<XRLibraryRecord*>& GetLibraryRecords() { return m_LibraryRecords; }
    dynamic_array<XRSubsystemEntry*>& GetDescriptors() { return m_Descriptors; }
    dynamic_array<XRSubsystemEntry*>& GetProviders() { return m_Providers; }
    dynamic_array<XRSubsystemInstance*>& GetInstances() { return m_Instances; }
    // Not owned.
    dynamic_array<void*>& GetProviderViews() { return m_ProviderViews; }
    dynamic_array<void*>& GetProviderLinks() { return m_ProviderLinks; }
    dynamic_array<void*>& GetInstanceLinks() { return m_InstanceLinks; }

private:
    dynamic_array<XRLibraryRecord*> m_LibraryRecords;
    dynamic_array<XRSubsystemEntry*> m_Descriptors;
    dynamic_array<XRSubsystemEntry*> m_Providers;
    dynamic_array<void*> m_ProviderViews;
    dynamic_array<void*> m_ProviderLinks;
    dynamic_array<XRSubsystemInstance*> m_Instances;
    dynamic_array<void*> m_InstanceLinks;
};

// Created by start-up; destroyed by clean-up.
XRSubsystemManager& GetXRSubsystemManager();
