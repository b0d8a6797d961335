#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

// A provider's subsystem descriptor: its identifier as a NUL-terminated string first, the rest the
// provider's own, copied unread.
struct XRSubsystemDescriptorBytes
{
    enum
    {
        kSize = 848
    };
    uint8_t bytes[kSize];
};

// The table plug-ins find in the plug-in interface registry. The two device entries forward to the
// VR device, of which this build has none: they answer null and do nothing.
struct XRSubsystemDescriptorInterface
{
    void (*RegisterDescriptor)(const XRSubsystemDescriptorBytes* descriptor);
    void* (*GetDeviceValue)();
    void (*SetDeviceValue)(void* value);
};

const uint64_t kXRSubsystemDescriptorInterfaceHigh = 0x3C1FEEFF22F14E65ull;
const uint64_t kXRSubsystemDescriptorInterfaceLow = 0x80CCBA4F19682DF3ull;

// Keeps a copy of the descriptor when the build settings' "enabledVRDevices" names its identifier,
// letter case aside; a kept descriptor of the same identifier is replaced.
void RegisterXRSubsystemDescriptor(const XRSubsystemDescriptorBytes* descriptor);
// In registration order; replaced ones have moved to the end.
const dynamic_array<XRSubsystemDescriptorBytes>& GetXRSubsystemDescriptors();
// Publishes the table; start-up calls it.
void PublishXRSubsystemDescriptorInterface();
