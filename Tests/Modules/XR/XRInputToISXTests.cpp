/*
 * Checks how XRInputToISX publishes XR devices to the native input system, by reading back the raw
 * events and descriptions it leaves there. A device is described once when it connects, sends a
 * state event when an update finds its bytes changed, and queues a removal event when it
 * disconnects. Connecting can queue events of its own, so tests empty the queue before the step
 * they measure. The player settings must be registered with the native backends enabled, or
 * nothing is published.
 */
#include "Modules/XR/XRInputToISX.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Modules/XR/XRToISXDevice.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/NativeInputSystem.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/Modules/XR/Support/FakeXRInputSubsystem.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// Empties the queue as it reads, so a call whose result is dropped serves to discard earlier
// events. The copies span sizeInBytes, which counts the header and the payload behind it.
std::vector<Bytes> ReadQueuedEvents()
{
    std::vector<Bytes> events;
    GetNativeInputSystem().ReadEvents(
        [](const InputEvent& event, void* out) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&event);
            static_cast<std::vector<Bytes>*>(out)->push_back(Bytes(bytes, bytes + event.sizeInBytes));
        },
        &events);
    return events;
}

template <typename T> T At(const Bytes& bytes, size_t offset)
{
    // Copied rather than cast, because an offset into a byte vector need not be aligned for T. The
    // caller makes sure that offset + sizeof(T) lies within the event.
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Devices go straight to the bridge under test, so the engine's own bridge stays out of it.
class XRInputToISXTest : public InputManagerTestFixture
{
protected:
    void SetUp() override
    {
        InputManagerTestFixture::SetUp();
        m_Settings = static_cast<PlayerSettings*>(
            Produce(&TypeRecords::PlayerSettings, &TypeRecords::PlayerSettings, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Settings);
        m_Settings->ResetFields();
        m_Settings->enableNativePlatformBackendsForNewInputSystem = true;
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, m_Settings);
        m_Bridge.reset(new XRInputToISX(kMemVR));
        ReadQueuedEvents();
    }
    void TearDown() override
    {
        // The bridge goes first, while the settings are still registered. The context pointer is
        // cleared before the object is deleted, so it never refers to freed memory.
        m_Bridge.reset();
        ReadQueuedEvents();
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        DeleteObject(m_Settings);
        InputManagerTestFixture::TearDown();
    }

    FakeXRDevice& AddPad(uint32_t number)
    {
        FakeXRDevice& device = m_Subsystem.Add(number, "Pad", 2);
        device.SetStateSize(4);
        return device;
    }

    PlayerSettings* m_Settings = nullptr;
    FakeXRInputSubsystem m_Subsystem;
    std::unique_ptr<XRInputToISX> m_Bridge;
};

TEST_F(XRInputToISXTest, NothingIsPublishedWithTheNativeBackendsOff)
{
    // Switched off before connecting, so the device is never taken on and the later state change
    // and disconnect have nothing to report.
    m_Settings->enableNativePlatformBackendsForNewInputSystem = false;
    FakeXRDevice& device = AddPad(1);
    m_Bridge->DeviceConnected(device);
    EXPECT_TRUE(m_Bridge->GetDevices().empty());
    device.bytes[0] = 9;
    m_Bridge->Update(0);
    m_Bridge->DeviceDisconnected(device);
    EXPECT_TRUE(ReadQueuedEvents().empty());
}

TEST_F(XRInputToISXTest, TheDescriptionCarriesTheCapabilitiesAsOneString)
{
    FakeXRDevice& device = m_Subsystem.Add(0x2A, "Pad", 2);
    // Needs more than 32 bits: 2^36 + 42 is the 68719476778 expected below, while a value cut to
    // 32 bits would read 42.
    device.deviceId = 0x100000002Aull;
    device.serialNumber = "S1";
    device.manufacturer = "Acme";
    m_Bridge->DeviceConnected(device);
    ASSERT_EQ(1u, m_Bridge->GetDevices().size());
    core::string registered;
    ASSERT_TRUE(GetNativeInputSystem().GetDeviceDescription(m_Bridge->GetDevices()[0]->GetNativeId(), registered));
    // The capabilities are a JSON document stored as a string inside another one, so their quotes
    // arrive escaped by a backslash.
    const std::string expected =
        "{\"interface\":\"XRInputV1\",\"type\":\"\",\"product\":\"Pad\",\"manufacturer\":\"Acme\",\"serial\":\"S1\","
        "\"version\":\"\",\"capabilities\":\"{\\\"deviceName\\\":\\\"Pad\\\",\\\"manufacturer\\\":\\\"Acme\\\","
        "\\\"serialNumber\\\":\\\"S1\\\",\\\"deviceRole\\\":2,\\\"deviceId\\\":68719476778,"
        "\\\"inputFeatures\\\":[]}\"}";
    EXPECT_EQ(expected, registered.c_str());
}

TEST_F(XRInputToISXTest, FeaturesAreDescribedWithTheirHints)
{
    FakeXRDevice& device = m_Subsystem.Add(1, "Pad", 2);
    device.deviceId = 1;
    device.serialNumber = "";
    device.manufacturer = "";
    device.AddFeature("Trigger", 3);
    device.features[0].customSize = 4;
    const std::string text = XRToISXDevice::WriteDescription(device).c_str();
    const std::string features = "\\\"inputFeatures\\\":[{\\\"name\\\":\\\"Trigger\\\",\\\"usageHints\\\":[{"
                                 "\\\"content\\\":\\\"Trigger\\\",\\\"id\\\":" +
                                 std::to_string(device.features[0].usageHints[0].id) +
                                 "}],\\\"featureType\\\":3,\\\"customSize\\\":4}]}\"}";
    // Guards the subtraction below: with a shorter text the unsigned result would wrap around and
    // substr would throw.
    ASSERT_GE(text.size(), features.size());
    EXPECT_EQ(features, text.substr(text.size() - features.size()));
}

TEST_F(XRInputToISXTest, ChangedStateGoesOutOnceAsAStateEventAndSyncResendsIt)
{
    FakeXRDevice& device = AddPad(1);
    m_Bridge->DeviceConnected(device);
    m_Bridge->DeviceConnected(device);
    ASSERT_EQ(1u, m_Bridge->GetDevices().size());
    XRToISXDevice& published = *m_Bridge->GetDevices()[0];
    ReadQueuedEvents();

    m_Bridge->Update(0);
    EXPECT_TRUE(ReadQueuedEvents().empty());
    device.bytes = {1, 2, 3, 4};
    m_Bridge->Update(0);
    // The second update finds the same bytes as the first, so one event is expected from the two.
    m_Bridge->Update(1);
    std::vector<Bytes> events = ReadQueuedEvents();
    ASSERT_EQ(1u, events.size());
    const Bytes& event = events[0];
    // Checked layout: type at 0, total size at 4, device id at 6, a second code at 20 and the
    // state from 24 on. With four state bytes that makes 24 + 4 = 28.
    ASSERT_EQ(28u, event.size());
    EXPECT_EQ(0x53544154u, At<uint32_t>(event, 0));
    EXPECT_EQ(28u, At<uint16_t>(event, 4));
    EXPECT_EQ(published.GetNativeId(), At<uint16_t>(event, 6));
    EXPECT_EQ(0x58525330u, At<uint32_t>(event, 20));
    EXPECT_EQ((Bytes{1, 2, 3, 4}), Bytes(event.begin() + 24, event.end()));

    // The sync request queues the last state again although no byte has changed since.
    EXPECT_EQ(1, published.IOCTL(kXRCommandRequestSync, nullptr, 0));
    events = ReadQueuedEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ((Bytes{1, 2, 3, 4}), Bytes(events[0].begin() + 24, events[0].end()));

    // A state that changed size no longer fits the event and is not sent.
    device.bytes = {5, 6, 7, 8, 9};
    device.SetStateSize(5);
    m_Bridge->Update(0);
    EXPECT_TRUE(ReadQueuedEvents().empty());
}

TEST_F(XRInputToISXTest, CommandsAnswerTheBackgroundQueryAndForwardTheRest)
{
    m_Bridge->DeviceConnected(AddPad(1));
    XRToISXDevice& published = *m_Bridge->GetDevices()[0];
    uint8_t answer[2] = {0, 0};
    EXPECT_EQ(1, published.IOCTL(kXRCommandQueryRunInBackground, answer, 1));
    EXPECT_EQ(1, answer[0]);
    answer[0] = 0;
    // The query accepts a buffer of exactly one byte. With size 2 it fails and leaves the zeroed
    // answer alone.
    EXPECT_EQ(-1, published.IOCTL(kXRCommandQueryRunInBackground, answer, 2));
    EXPECT_EQ(0, answer[0]);

    EXPECT_EQ(-1, published.IOCTL(0x41424344, answer, 2));
    EXPECT_EQ(0x41424344u, m_Subsystem.lastCommand);
    // The subsystem's result is not passed through as it is: 7 comes back as 1.
    m_Subsystem.commandResult = 7;
    EXPECT_EQ(1, published.IOCTL(0x41424344, answer, 2));
}

TEST_F(XRInputToISXTest, DisconnectingRemovesTheMatchingDeviceOnly)
{
    FakeXRDevice& a = AddPad(1);
    FakeXRDevice& b = AddPad(2);
    m_Bridge->DeviceConnected(a);
    m_Bridge->DeviceConnected(b);
    const uint32_t nativeA = m_Bridge->GetDevices()[0]->GetNativeId();
    ReadQueuedEvents();

    // The serial number is part of the match, so after this change the disconnect finds no
    // published device, even though the device id is the same.
    b.serialNumber = "other";
    m_Bridge->DeviceDisconnected(b);
    EXPECT_EQ(2u, m_Bridge->GetDevices().size());
    m_Bridge->DeviceDisconnected(a);
    ASSERT_EQ(1u, m_Bridge->GetDevices().size());
    EXPECT_EQ(b.deviceId, m_Bridge->GetDevices()[0]->GetXRDeviceId());
    const std::vector<Bytes> events = ReadQueuedEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kInputEventDeviceRemoved, At<uint32_t>(events[0], 0));
    EXPECT_EQ(nativeA, At<uint16_t>(events[0], 6));
}

TEST_F(XRInputToISXTest, AStateTooLargeForTheSixteenBitEventSizeIsNotPublished)
{
    struct Row
    {
        size_t stateSize;
        // Device count in the bridge after the row, which adds up over the rows; the refused size
        // therefore comes first.
        size_t published;
    };
    uint32_t number = 1;
    // The 24 bytes before the state count towards the size: 24 + 65511 = 65535 just fits 16 bits,
    // while 24 + 65512 = 65536 does not.
    for (const Row& row : {Row{65512, 0}, Row{65511, 1}})
    {
        FakeXRDevice& device = AddPad(number++);
        device.SetStateSize(row.stateSize);
        m_Bridge->DeviceConnected(device);
        EXPECT_EQ(row.published, m_Bridge->GetDevices().size()) << row.stateSize;
    }
}
} // namespace
