/*
 * Keeps copies of the descriptor records that plug-ins register through a function table published
 * in the plug-in interface registry. Registration checks a record's identifier against the enabled
 * devices in the build settings, drops a kept record of the same identifier and appends the new
 * copy. The static registration creates the list before it publishes the table, so the list is
 * there by the time a plug-in can find the table.
 */
#include "Modules/XR/XRSubsystemDescriptors.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Plug-ins may register until exit, so the list is never freed.
dynamic_array<XRSubsystemDescriptorBytes>* s_Descriptors = nullptr;

dynamic_array<XRSubsystemDescriptorBytes>& Descriptors()
{
    if (s_Descriptors == nullptr)
        s_Descriptors = VZ_NEW(dynamic_array<XRSubsystemDescriptorBytes>, kMemVR)(kMemVR);
    return *s_Descriptors;
}

char LowerAscii(char c)
{
    // Only A to Z are folded, whatever the locale; bytes outside ASCII have to match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const char* a, size_t aLength, const char* b, size_t bLength)
{
    if (aLength != bLength)
        return false;
    for (size_t i = 0; i < aLength; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// The identifier's length, or -1 when the record holds no terminator.
ptrdiff_t IdentifierLength(const XRSubsystemDescriptorBytes& descriptor)
{
    // The search is bounded by the record's size, so a missing terminator cannot lead it further.
    // Bytes 'a', 'b', 'c', 0 give the length 3.
    const void* end = std::memchr(descriptor.bytes, 0, XRSubsystemDescriptorBytes::kSize);
    return end != nullptr ? static_cast<const uint8_t*>(end) - descriptor.bytes : -1;
}

bool IsEnabledDevice(const char* id, size_t length)
{
    // Without build settings no device counts as enabled, so a registration made that early is
    // dropped and not kept for later.
    const BuildSettings* settings = GetBuildSettingsPtr();
    if (settings == nullptr)
        return false;
    for (const core::string& name : settings->enabledVRDevices)
        if (EqualIgnoringCase(id, length, name.data(), name.size()))
            return true;
    return false;
}

void* GetDeviceValue()
{
    return nullptr;
}

void SetDeviceValue(void*) {}

XRSubsystemDescriptorInterface s_Interface = {&RegisterXRSubsystemDescriptor, &GetDeviceValue, &SetDeviceValue};

StaticInitRegistration s_Publish(
    [](void*)
    {
        Descriptors();
        PublishXRSubsystemDescriptorInterface();
    },
    nullptr);
} // namespace

void RegisterXRSubsystemDescriptor(const XRSubsystemDescriptorBytes* descriptor)
{
    if (descriptor == nullptr)
        return;
    // An identifier that runs to the end of the record would have to be read past it.
    const ptrdiff_t length = IdentifierLength(*descriptor);
    if (length < 0)
        return;
    const char* id = reinterpret_cast<const char*>(descriptor->bytes);
    if (!IsEnabledDevice(id, static_cast<size_t>(length)))
        return;
    dynamic_array<XRSubsystemDescriptorBytes>& descriptors = Descriptors();
    for (XRSubsystemDescriptorBytes* it = descriptors.begin(); it != descriptors.end(); ++it)
    {
        // A kept record passed the length check on its way in, so this is never -1 and the cast
        // below keeps its value.
        const ptrdiff_t keptLength = IdentifierLength(*it);
        if (EqualIgnoringCase(id, static_cast<size_t>(length), reinterpret_cast<const char*>(it->bytes),
                              static_cast<size_t>(keptLength)))
        {
            // Erasing invalidates the iterator, so the loop must end here. One match is enough,
            // because this replacement keeps identifiers unique in the list.
            descriptors.erase(it);
            break;
        }
    }
    descriptors.push_back(*descriptor);
}

const dynamic_array<XRSubsystemDescriptorBytes>& GetXRSubsystemDescriptors()
{
    return Descriptors();
}

void PublishXRSubsystemDescriptorInterface()
{
    GetPluginInterfaces()->RegisterInterfaceSplit(kXRSubsystemDescriptorInterfaceHigh,
                                                  kXRSubsystemDescriptorInterfaceLow, &s_Interface);
}
