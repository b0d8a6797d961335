#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "Modules/XR/IXRInputSubsystem.h"
#include "Modules/XR/XRInputDevice.h"

// A device record that owns its state block: each feature added gets its value appended to it.
class FakeXRDevice : public XRInputDevice
{
public:
    // The feature's index; its one hint carries the usage's real identifier.
    int32_t AddFeature(const char* usage, int32_t type);
    void SetButton(int32_t feature, bool pressed);
    void SetAxis(int32_t feature, float value);
    void SetAxis2D(int32_t feature, float x, float y);
    void SetStateSize(size_t size);

    std::vector<uint8_t> bytes;
};

// A provider whose devices the tests add by number; connecting reports them to the registry.
class FakeXRInputSubsystem : public IXRInputSubsystem
{
public:
    FakeXRInputSubsystem();
    // Disconnects what is still connected and leaves the registry.
    ~FakeXRInputSubsystem() override;

    FakeXRDevice& Add(uint32_t number, const char* name, int32_t role = 0);
    void Connect(uint32_t number);
    void Disconnect(uint32_t number);

    void Update(uint32_t) override {}
    int64_t DeviceCommand(uint32_t code, uint64_t deviceId, void* buffer, uint32_t size) override;
    XRInputDevice* GetDevice(uint64_t deviceId) override { return FindDevice(deviceId); }
    XRInputDevice* FindDevice(uint64_t deviceId) override;

    uint32_t index;
    std::map<uint32_t, std::unique_ptr<FakeXRDevice>> devices;
    // The last command forwarded, and what it answers.
    uint32_t lastCommand = 0;
    int64_t commandResult = 0;
};
