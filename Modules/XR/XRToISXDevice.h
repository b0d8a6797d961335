#pragma once
#include <cstdint>
#include "Runtime/Input/InputDeviceCallbacks.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class XRInputDevice;

constexpr uint32_t kXRStateFormat = 0x58525330;        // XRS0
constexpr uint32_t kXRCommandQueryRunInBackground = 0x51524942; // QRIB
constexpr uint32_t kXRCommandRequestSync = 0x53594E43;  // SYNC

// One XR device as the native input system sees it: registered with a description on creation,
// its state sent as one reused state event, removed on destruction. Main thread only.
class XRToISXDevice : public InputDeviceCallbacks
{
public:
    // The event's 16-bit size must hold the state and the 24 header bytes.
    static constexpr int32_t kMaxStateSize = 65535 - 24;

    // Registers the device; the record must have a state size the event can carry.
    explicit XRToISXDevice(const XRInputDevice& device);
    // Removes the device from the native input system.
    ~XRToISXDevice() override;

    int64_t IOCTL(uint32_t command, void* buffer, int32_t bufferSize) override;

    // Queues the state when it differs from the last one sent and still has its size.
    void SendStateIfChanged();
    bool Matches(const XRInputDevice& device) const;

    uint32_t GetNativeId() const { return m_NativeId; }
    uint64_t GetXRDeviceId() const { return m_XRDeviceId; }
    const dynamic_array<uint8_t>& GetStateEvent() const { return m_StateEvent; }

    // The description text the device registers with.
    static core::string WriteDescription(const XRInputDevice& device);

private:
    void QueueStateEvent();

    uint32_t m_NativeId;
    uint64_t m_XRDeviceId;
    const XRInputDevice* m_Device;
    dynamic_array<uint8_t> m_StateEvent;
    core::string m_SerialNumber;
};
