/*
 * Checks who hears of devices and frame passes through the global XR input registry, and in what
 * order. A fake subsystem and recording listeners write into one shared list, so the order between
 * them shows as well. A device identifier holds the subsystem's index in its upper 32 bits and the
 * device number in its lower; the registry picks the subsystem by the first, and the subsystem
 * finds the device by the second. The registry outlives each test, so TearDown disconnects the
 * devices before the subsystem's destructor takes it out.
 */
#include "Modules/XR/XRInputDeviceRegistry.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Modules/XR/IXRInputSubsystem.h"
#include "Modules/XR/IXRInputSubsystemListener.h"
#include "Modules/XR/XRFrameCallbacks.h"
#include "Modules/XR/XRInputDevice.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
std::vector<std::string> s_Events;

class FakeSubsystem : public IXRInputSubsystem
{
public:
    FakeSubsystem() : m_Index(GetXRInputDeviceRegistry().AddSubsystem(this)) {}
    ~FakeSubsystem() override { GetXRInputDeviceRegistry().RemoveSubsystem(this); }

    XRInputDevice& Add(uint32_t number, const char* name)
    {
        // Map entries stay where they are when more are added, so references already given out or
        // passed to the registry remain valid.
        XRInputDevice& device = m_Devices[number];
        device.name = name;
        device.deviceId = (static_cast<uint64_t>(m_Index) << 32) | number;
        return device;
    }

    void Update(uint32_t updateType) override { s_Events.push_back("subsystem update " + std::to_string(updateType)); }
    int64_t DeviceCommand(uint32_t code, uint64_t deviceId, void*, uint32_t) override
    {
        // Mixes the code with the device number, so the answer proves that both arrived:
        // 0x58480000 for device 3 gives 0x58480003.
        return static_cast<int64_t>(code) + static_cast<int64_t>(deviceId & 0xFFFFFFFFu);
    }
    XRInputDevice* GetDevice(uint64_t deviceId) override { return FindDevice(deviceId); }
    XRInputDevice* FindDevice(uint64_t deviceId) override
    {
        // The cast drops the upper half, the subsystem's index, and leaves the device number.
        auto it = m_Devices.find(static_cast<uint32_t>(deviceId));
        return it != m_Devices.end() ? &it->second : nullptr;
    }

    uint32_t m_Index;
    std::map<uint32_t, XRInputDevice> m_Devices;
};

class RecordingListener : public IXRInputSubsystemListener
{
public:
    // The replay has to start from this constructor: the name is set and calls to virtual methods
    // reach this class's overrides, which would not be so in the base constructor.
    explicit RecordingListener(std::string name) : m_Name(std::move(name)) { ReplayConnectedDevices(); }

    void Reset() override { s_Events.push_back(m_Name + " reset"); }
    void DeviceConnected(const XRInputDevice& device) override
    {
        s_Events.push_back(m_Name + " connected " + device.name.c_str());
    }
    void DeviceDisconnected(const XRInputDevice& device) override
    {
        s_Events.push_back(m_Name + " disconnected " + device.name.c_str());
    }
    void Update(uint32_t updateType) override { s_Events.push_back(m_Name + " update " + std::to_string(updateType)); }

private:
    std::string m_Name;
};

class XRInputDeviceRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { s_Events.clear(); }
    void TearDown() override
    {
        // Takes in devices that a test never connected or has already disconnected; the registry
        // ignores a disconnection it has no device for.
        for (auto& entry : m_Subsystem.m_Devices)
            GetXRInputDeviceRegistry().DeviceDisconnected(entry.second);
    }

    XRInputDeviceRegistry& registry = GetXRInputDeviceRegistry();
    FakeSubsystem m_Subsystem;
};

TEST_F(XRInputDeviceRegistryTest, ADeviceConnectedTwiceNotifiesOnceAndLeavesOnce)
{
    RecordingListener first("first");
    RecordingListener second("second");
    const XRInputDevice& device = m_Subsystem.Add(1, "hand");
    // Other devices could already be in the global registry, so the test compares against this
    // count and not against zero.
    const size_t before = registry.GetConnectedDevices().size();
    registry.DeviceConnected(device);
    registry.DeviceConnected(device);
    EXPECT_EQ(before + 1, registry.GetConnectedDevices().size());
    registry.DeviceDisconnected(device);
    registry.DeviceDisconnected(device);
    EXPECT_EQ(before, registry.GetConnectedDevices().size());
    // Listeners are told in the order they were created, and the repeated calls add no entries.
    const std::vector<std::string> expected = {"first connected hand", "second connected hand",
                                               "first disconnected hand", "second disconnected hand"};
    EXPECT_EQ(expected, s_Events);
}

TEST_F(XRInputDeviceRegistryTest, ALaterListenerHearsOfConnectedDevicesInConnectionOrder)
{
    // Numbers 7, 2 and 5 are out of order, so a replay sorted by number would fail the comparison
    // below.
    registry.DeviceConnected(m_Subsystem.Add(7, "head"));
    registry.DeviceConnected(m_Subsystem.Add(2, "left"));
    registry.DeviceConnected(m_Subsystem.Add(5, "right"));
    RecordingListener late("late");
    EXPECT_EQ((std::vector<std::string>{"late connected head", "late connected left", "late connected right"}),
              s_Events);
}

TEST_F(XRInputDeviceRegistryTest, AnIdentifierNamingNoSubsystemGivesNullAndCommandZero)
{
    m_Subsystem.Add(3, "tracker");
    const uint64_t known = (static_cast<uint64_t>(m_Subsystem.m_Index) << 32) | 3;
    // The device was added but never connected, which shows that a lookup asks the subsystem and
    // not the list of connected devices.
    EXPECT_NE(nullptr, registry.GetDevice(known));
    EXPECT_EQ(0x58480000 + 3, registry.DeviceCommand(0x58480000, known, nullptr, 0));
    // An index equal to the number of subsystems is the first one past the end.
    const uint64_t beyond = (static_cast<uint64_t>(registry.GetSubsystems().size()) << 32) | 3;
    EXPECT_EQ(nullptr, registry.GetDevice(beyond));
    EXPECT_EQ(0, registry.DeviceCommand(0x58480000, beyond, nullptr, 0));
    // The largest possible index, to show that the range check holds at the far end too.
    EXPECT_EQ(nullptr, registry.GetDevice(0xFFFFFFFF00000003ull));
}

TEST_F(XRInputDeviceRegistryTest, FramePassesReachSubsystemsThenListenersWithTheirType)
{
    RecordingListener listener("listener");
    // The loop step produces update type 0 and the frame-started hook type 1; in each pass the
    // subsystem comes before the listener.
    GetPlayerLoopCallbacks().steps[kPlayerLoopSystem_EarlyUpdate_XRUpdate]();
    GetPlayerFrameHooks().xrFrameStarted();
    registry.Reset();
    const std::vector<std::string> expected = {"subsystem update 0", "listener update 0", "subsystem update 1",
                                               "listener update 1", "listener reset"};
    EXPECT_EQ(expected, s_Events);
}

TEST_F(XRInputDeviceRegistryTest, ARemovedListenerHearsNothingMore)
{
    {
        // Lives only to the end of this block, so its destruction has to take it off the registry
        // before the device connects.
        RecordingListener gone("gone");
    }
    RecordingListener kept("kept");
    registry.DeviceConnected(m_Subsystem.Add(1, "hand"));
    EXPECT_EQ(std::vector<std::string>{"kept connected hand"}, s_Events);
}
} // namespace
