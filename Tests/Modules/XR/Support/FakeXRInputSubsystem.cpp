#include "Tests/Modules/XR/Support/FakeXRInputSubsystem.h"
#include <cstring>
#include <string>
#include "Modules/XR/XRInputDeviceRegistry.h"
#include "Modules/XR/XRInputUsages.h"

int32_t FakeXRDevice::AddFeature(const char* usage, int32_t type)
{
    XRInputFeature feature;
    feature.name = usage;
    feature.type = type;
    feature.usageHints.push_back(XRInputUsageHint{usage, XRInputUsageId(usage)});
    features.push_back(feature);
    valueOffsets.push_back(static_cast<uint32_t>(bytes.size()));
    const size_t size = type == kXRInputFeatureButton ? 1 : type == kXRInputFeatureAxis2D ? 8 : 4;
    SetStateSize(bytes.size() + size);
    return static_cast<int32_t>(features.size() - 1);
}

void FakeXRDevice::SetButton(int32_t feature, bool pressed)
{
    bytes[valueOffsets[feature]] = pressed ? 1 : 0;
}

void FakeXRDevice::SetAxis(int32_t feature, float value)
{
    std::memcpy(&bytes[valueOffsets[feature]], &value, sizeof(value));
}

void FakeXRDevice::SetAxis2D(int32_t feature, float x, float y)
{
    const float xy[2] = {x, y};
    std::memcpy(&bytes[valueOffsets[feature]], xy, sizeof(xy));
}

void FakeXRDevice::SetStateSize(size_t size)
{
    bytes.resize(size);
    state = bytes.data();
    stateSize = static_cast<int32_t>(size);
}

FakeXRInputSubsystem::FakeXRInputSubsystem() : index(GetXRInputDeviceRegistry().AddSubsystem(this)) {}

FakeXRInputSubsystem::~FakeXRInputSubsystem()
{
    for (auto& entry : devices)
        GetXRInputDeviceRegistry().DeviceDisconnected(*entry.second);
    GetXRInputDeviceRegistry().RemoveSubsystem(this);
}

FakeXRDevice& FakeXRInputSubsystem::Add(uint32_t number, const char* name, int32_t role)
{
    std::unique_ptr<FakeXRDevice>& device = devices[number];
    device.reset(new FakeXRDevice());
    device->name = name;
    device->serialNumber = ("SN-" + std::to_string(number)).c_str();
    device->manufacturer = "Maker";
    device->role = role;
    device->deviceId = (static_cast<uint64_t>(index) << 32) | number;
    return *device;
}

void FakeXRInputSubsystem::Connect(uint32_t number)
{
    GetXRInputDeviceRegistry().DeviceConnected(*devices.at(number));
}

void FakeXRInputSubsystem::Disconnect(uint32_t number)
{
    GetXRInputDeviceRegistry().DeviceDisconnected(*devices.at(number));
}

int64_t FakeXRInputSubsystem::DeviceCommand(uint32_t code, uint64_t, void*, uint32_t)
{
    lastCommand = code;
    return commandResult;
}

XRInputDevice* FakeXRInputSubsystem::FindDevice(uint64_t deviceId)
{
    auto it = devices.find(static_cast<uint32_t>(deviceId));
    return it != devices.end() ? it->second.get() : nullptr;
}
