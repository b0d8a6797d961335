#pragma once
#include <cstdint>

class XRInputDevice;

// Update passes: the early update, and frame start before rendering.
enum XRInputUpdateType : uint32_t
{
    kXRInputUpdateEarly = 0,
    kXRInputUpdateBeforeRender = 1,
};

// A provider of input devices. It reports devices to the registry and answers for the identifiers
// whose high word is its index there.
class IXRInputSubsystem
{
public:
    virtual void Update(uint32_t updateType) = 0;
    // Non-zero when handled.
    virtual int64_t DeviceCommand(uint32_t code, uint64_t deviceId, void* buffer, uint32_t size) = 0;
    virtual XRInputDevice* GetDevice(uint64_t deviceId) = 0;
    virtual XRInputDevice* FindDevice(uint64_t deviceId) = 0;
    virtual ~IXRInputSubsystem();
};
