/*
 * Presents one XR device to the native input system. The constructor registers it with a JSON
 * description and prepares one buffer, a StateEvent header followed by the state bytes, which is
 * reused for each send. SendStateIfChanged compares the device's state with the bytes in the
 * buffer and queues the event when they differ, while IOCTL answers two commands itself and passes
 * the others to the device registry. The object keeps a pointer to the XRInputDevice and reads
 * through it on each send, so the device must still exist then.
 */
#include "Modules/XR/XRToISXDevice.h"
#include <cstring>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/XR/XRInputDevice.h"
#include "Modules/XR/XRInputDeviceRegistry.h"
#include "Runtime/Input/InputDeviceDescription.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/NativeInputSystem.h"

namespace
{
const char kInterfaceName[] = "XRInputV1";

core::string WriteCapabilities(const XRInputDevice& device)
{
    JSONWrite writer;
    writer.Transfer(device.name, "deviceName");
    writer.Transfer(device.manufacturer, "manufacturer");
    writer.Transfer(device.serialNumber, "serialNumber");
    writer.Transfer(device.role, "deviceRole");
    writer.Transfer(device.deviceId, "deviceId");
    JSONWrite::Field features;
    // A field gets its name at EndField, not here, so the calls must pair up from the inside out:
    // usage, hints, entry, then features.
    writer.BeginField(features, 0);
    writer.GetCurrentNode()->SetArray();
    for (const XRInputFeature& feature : device.features)
    {
        JSONWrite::Field entry;
        writer.BeginField(entry, 0);
        writer.Transfer(feature.name, "name");
        JSONWrite::Field hints;
        writer.BeginField(hints, 0);
        writer.GetCurrentNode()->SetArray();
        for (const XRInputUsageHint& hint : feature.usageHints)
        {
            JSONWrite::Field usage;
            writer.BeginField(usage, 0);
            const core::string content(hint.content != nullptr ? hint.content : "");
            writer.Transfer(content, "content");
            writer.Transfer(hint.id, "id");
            writer.EndField(usage, "data");
        }
        writer.EndField(hints, "usageHints");
        writer.Transfer(feature.type, "featureType");
        writer.Transfer(feature.customSize, "customSize");
        writer.EndField(entry, "data");
    }
    writer.EndField(features, "inputFeatures");
    core::string text;
    writer.OutputToString(text);
    return text;
}
} // namespace

core::string XRToISXDevice::WriteDescription(const XRInputDevice& device)
{
    InputDeviceDescription description;
    description.interfaceName = kInterfaceName;
    description.product = device.name;
    description.manufacturer = device.manufacturer;
    description.serial = device.serialNumber;
    // The capabilities are a JSON text of their own, carried as one string inside the description.
    description.capabilities = WriteCapabilities(device);
    return WriteInputDeviceDescription(description);
}

XRToISXDevice::XRToISXDevice(const XRInputDevice& device)
    : m_NativeId(0), m_XRDeviceId(device.deviceId), m_Device(&device), m_StateEvent(kMemVR),
      m_SerialNumber(device.serialNumber, kMemVR)
{
    m_StateEvent.resize_initialized(sizeof(StateEvent) + static_cast<size_t>(device.stateSize), true);
    StateEvent header = {};
    header.header.type = kInputEventState;
    // The event's size field has 16 bits, so the cast keeps the value only up to kMaxStateSize:
    // 65511 state bytes and 24 header bytes make 65535.
    header.header.sizeInBytes = static_cast<uint16_t>(m_StateEvent.size());
    header.stateFormat = kXRStateFormat;
    std::memcpy(m_StateEvent.data(), &header, sizeof(header));
    // The id exists only once the device is registered, so the header is written without it and
    // the id is patched into the buffer afterwards.
    m_NativeId = RegisterInputDevice(WriteDescription(device), this);
    const uint16_t nativeId = static_cast<uint16_t>(m_NativeId);
    std::memcpy(m_StateEvent.data() + offsetof(InputEvent, deviceId), &nativeId, sizeof(nativeId));
}

XRToISXDevice::~XRToISXDevice()
{
    UnregisterInputDevice(m_NativeId, -1.0);
}

bool XRToISXDevice::Matches(const XRInputDevice& device) const
{
    // Id and serial number must both agree. The lengths are compared first, so memcmp stays within
    // both texts.
    return device.deviceId == m_XRDeviceId && device.serialNumber.size() == m_SerialNumber.size() &&
           std::memcmp(device.serialNumber.c_str(), m_SerialNumber.c_str(), m_SerialNumber.size()) == 0;
}

void XRToISXDevice::QueueStateEvent()
{
    // The rest of the header stays as the constructor left it; only the time has to be renewed for
    // each event.
    const double now = InputEventTime();
    std::memcpy(m_StateEvent.data() + offsetof(InputEvent, time), &now, sizeof(now));
    QueueInputEvent(*reinterpret_cast<const InputEvent*>(m_StateEvent.data()));
}

void XRToISXDevice::SendStateIfChanged()
{
    const size_t payload = m_StateEvent.size() - sizeof(StateEvent);
    // A device that changed its state size after publication no longer fits its event.
    if (m_Device->state == nullptr || m_Device->stateSize < 0 || static_cast<size_t>(m_Device->stateSize) != payload)
        return;
    uint8_t* stored = m_StateEvent.data() + sizeof(StateEvent);
    // The buffer holds the last state sent, so an equal state queues nothing. On the first call
    // the comparison is with the buffer's initial content.
    if (std::memcmp(stored, m_Device->state, payload) == 0)
        return;
    std::memcpy(stored, m_Device->state, payload);
    QueueStateEvent();
}

int64_t XRToISXDevice::IOCTL(uint32_t command, void* buffer, int32_t bufferSize)
{
    if (command == kXRCommandQueryRunInBackground)
    {
        // The reply is exactly one byte, so another buffer size is refused before anything is
        // written.
        if (bufferSize != 1)
            return -1;
        *static_cast<uint8_t*>(buffer) = 1;
        return 1;
    }
    if (command == kXRCommandRequestSync)
    {
        // A sync queues the stored payload again under a new time, even when nothing changed; it
        // does not read the device's current state.
        QueueStateEvent();
        return 1;
    }
    const int64_t handled =
        GetXRInputDeviceRegistry().DeviceCommand(command, m_XRDeviceId, buffer, static_cast<uint32_t>(bufferSize));
    // The registry's nonzero answers are folded into 1, and zero becomes the -1 that means failure
    // here.
    return handled != 0 ? 1 : -1;
}
