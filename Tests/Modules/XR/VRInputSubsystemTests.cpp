/*
 * Sends commands by code to a VRInputSubsystem and checks its answer, the haptic state it changes
 * and the provider functions it calls. The fixture ties device 7 to a state with one channel and
 * to a table of provider functions, some of which note their calls in a shared list. If the table
 * has no impulse function, the subsystem emulates an impulse by filling the channel's samples. The
 * last test works without the fixture: it places a subsystem in the global registry and flips the
 * enabled flag to see devices leave and return.
 */
#include "Modules/XR/VRInputSubsystem.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Modules/XR/IXRInputSubsystemListener.h"
#include "Modules/XR/VRHapticState.h"
#include "Modules/XR/XRInputDeviceRegistry.h"

namespace
{
std::vector<std::string> s_Calls;

// Amplitude and duration are left out of the record, so the tests can only tell that the provider
// was called, with which device and channel.
bool ProviderImpulse(int32_t device, uint32_t channel, float, float)
{
    s_Calls.push_back("impulse " + std::to_string(device) + " " + std::to_string(channel));
    return true;
}
bool ProviderBuffer(int32_t, uint32_t, const uint8_t*, uint32_t)
{
    return true;
}
void ProviderStop(int32_t device)
{
    s_Calls.push_back("stop " + std::to_string(device));
}
bool ProviderCapabilities(int32_t, VRHapticCapabilities* capabilities)
{
    *capabilities = VRHapticCapabilities{1, true, true, 320, 1024, 64};
    return true;
}
void ProviderGeneral(int32_t command, uint64_t deviceId, uint64_t targetId, void*, uint32_t size)
{
    s_Calls.push_back("general " + std::to_string(command) + " " + std::to_string(deviceId) + " " +
                      std::to_string(targetId) + " " + std::to_string(size));
}

// The null impulse entry is what sends impulses down the emulation path; the second table differs
// only there.
const VRHapticsProvider kBufferOnly = {nullptr, &ProviderBuffer, &ProviderStop, &ProviderCapabilities};
const VRHapticsProvider kWithImpulse = {&ProviderImpulse, &ProviderBuffer, &ProviderStop, &ProviderCapabilities};

// Sent as raw bytes, and its size is checked on arrival: three fields of four bytes make 12.
struct ImpulseCommand
{
    uint32_t channel;
    float amplitude;
    float duration;
};
// Two four-byte fields and 1024 samples make 1032 bytes. The command is sent at this full size
// even when count is smaller.
struct SamplesCommand
{
    uint32_t channel;
    uint32_t count;
    uint8_t samples[1024];
};

class VRInputSubsystemTest : public ::testing::Test
{
protected:
    const uint64_t kDevice = 7;

    void SetUp() override
    {
        s_Calls.clear();
        m_State.capabilities = VRHapticCapabilities{1, true, true, 320, 1024, 64};
        m_State.channels.resize(1);
        // The map keeps the state's address, so what a test later changes in m_State is what the
        // subsystem works on.
        m_Map.states.insert(7, &m_State);
        m_Map.provider = &kBufferOnly;
        m_Subsystem.SetHapticStates(&m_Map);
    }

    // Returns the command's answer, which is 1 even for impulses that store or play nothing; the
    // tests check the effect separately.
    int64_t Impulse(float amplitude, float duration, uint32_t channel = 0)
    {
        ImpulseCommand command = {channel, amplitude, duration};
        return m_Subsystem.DeviceCommand(kVRCommandHapticImpulse, kDevice, &command, sizeof(command));
    }
    // Copies only the first sampleCount bytes, the part that counts as filled, and needs the
    // samples vector to be at least that long.
    std::vector<uint8_t> Samples() const
    {
        const VRHapticChannel& channel = m_State.channels[0];
        return std::vector<uint8_t>(channel.samples.begin(), channel.samples.begin() + channel.sampleCount);
    }

    VRHapticState m_State;
    VRHapticStateMap m_Map;
    // Holds a pointer to the map, so it is declared last and goes away first.
    VRInputSubsystem m_Subsystem{kMemVR};
};

TEST_F(VRInputSubsystemTest, ABufferOnlyDeviceEmulatesAnImpulseInItsSamples)
{
    // A non-zero start shows that a new impulse rewinds the channel.
    m_State.channels[0].playPosition = 5;
    EXPECT_EQ(1, Impulse(0.5f, 0.1f));
    // The length is 0.1 times the 320 in the capabilities, so 32 samples. The level is 0.5 times
    // 255, or 127.5, cut to 127.
    EXPECT_EQ(std::vector<uint8_t>(32, 127), Samples());
    EXPECT_EQ(0u, m_State.channels[0].playPosition);
}

struct ImpulseCase
{
    float amplitude;
    float duration;
    std::vector<uint8_t> expected;
};

TEST_F(VRInputSubsystemTest, EmulatedImpulsesClampTheAmplitudeAndRefuseCountsOutsideThirtyTwoBits)
{
    // 0.01 times 320 is 3.2, so three samples; 2.0 clamps to 1 and gives 255, and -1.0 clamps to
    // 0. A duration of 1e9 needs 3.2e11 samples, more than 32 bits hold, and it stores nothing, as
    // do the negative and NaN durations.
    const ImpulseCase cases[] = {
        {2.0f, 0.01f, std::vector<uint8_t>(3, 255)},
        {-1.0f, 0.01f, std::vector<uint8_t>(3, 0)},
        {1.0f, 1e9f, {}},
        {1.0f, -1.0f, {}},
        {1.0f, NAN, {}},
    };
    for (const ImpulseCase& row : cases)
    {
        // Emptied for each row, so an empty result cannot be confused with samples left by the row
        // before.
        m_State.channels[0].samples.clear();
        m_State.channels[0].sampleCount = 0;
        EXPECT_EQ(1, Impulse(row.amplitude, row.duration));
        EXPECT_EQ(row.expected, Samples()) << row.amplitude << " " << row.duration;
    }
}

TEST_F(VRInputSubsystemTest, AnImpulseTheDeviceDoesNotSupportIsAnsweredAndChangesNothing)
{
    m_Map.provider = &kWithImpulse;
    m_State.capabilities.supportsImpulse = false;
    // An available impulse function also rules out emulation: with the capability off, neither the
    // provider nor the samples are touched.
    EXPECT_EQ(1, Impulse(0.5f, 0.1f));
    EXPECT_TRUE(s_Calls.empty());
    EXPECT_TRUE(m_State.channels[0].samples.empty());

    m_State.capabilities.supportsImpulse = true;
    EXPECT_EQ(1, Impulse(0.5f, 0.1f));
    EXPECT_EQ(std::vector<std::string>{"impulse 7 0"}, s_Calls);
    EXPECT_TRUE(m_State.channels[0].samples.empty());
}

TEST_F(VRInputSubsystemTest, SamplesAreStoredOnlyForCountsTheCommandCarries)
{
    struct Row
    {
        uint32_t count;
        int64_t result;
    };
    // 1024 fills the sample array exactly and is the largest count taken. 0, 1025 and the largest
    // 32-bit value are refused, and 3 shows a partly used array.
    for (const Row& row : {Row{0, 0}, Row{1025, 0}, Row{0xFFFFFFFFu, 0}, Row{1024, 1}, Row{3, 1}})
    {
        SamplesCommand command = {0, row.count, {}};
        for (int i = 0; i < 1024; ++i)
            command.samples[i] = static_cast<uint8_t>(i + 1);
        // Cleared so that a refused row must leave it at 0.
        m_State.channels[0].sampleCount = 0;
        EXPECT_EQ(row.result, m_Subsystem.DeviceCommand(kVRCommandHapticBuffer, kDevice, &command, sizeof(command)))
            << row.count;
        EXPECT_EQ(row.result == 1 ? row.count : 0u, m_State.channels[0].sampleCount);
        if (row.result == 1)
        {
            EXPECT_EQ(0, std::memcmp(command.samples, m_State.channels[0].samples.data(), row.count));
        }
    }
}

TEST_F(VRInputSubsystemTest, CommandsAnswerZeroForWrongSizesOrMissingStates)
{
    uint8_t buffer[1032] = {};
    const uint32_t codes[] = {kVRCommandHapticCapabilities, kVRCommandHapticImpulse, kVRCommandHapticState,
                              kVRCommandHapticBuffer};
    // 11 bytes match none of these commands; the shortest of them takes 12.
    for (uint32_t code : codes)
        EXPECT_EQ(0, m_Subsystem.DeviceCommand(code, kDevice, buffer, 11)) << std::hex << code;
    // No state exists for device 8, so even the right size gets 0.
    EXPECT_EQ(0, m_Subsystem.DeviceCommand(kVRCommandHapticCapabilities, 8, buffer, 20));
    EXPECT_EQ(0, m_Subsystem.DeviceCommand(0x12345678, kDevice, buffer, 20));

    EXPECT_EQ(1, m_Subsystem.DeviceCommand(kVRCommandHapticCapabilities, kDevice, buffer, 20));
    EXPECT_EQ(0, std::memcmp(&m_State.capabilities, buffer, 20));

    m_State.channels[0].samples.resize(9);
    m_State.channels[0].playPosition = 4;
    // The first word goes in as the channel number; the second comes back as the play position and
    // the third as the length of the samples vector.
    uint32_t query[3] = {0, 0, 0};
    EXPECT_EQ(1, m_Subsystem.DeviceCommand(kVRCommandHapticState, kDevice, query, sizeof(query)));
    EXPECT_EQ(4u, query[1]);
    EXPECT_EQ(9u, query[2]);
    // There is one channel, so index 1 is the first one out of range.
    query[0] = 1;
    EXPECT_EQ(0, m_Subsystem.DeviceCommand(kVRCommandHapticState, kDevice, query, sizeof(query)));

    // With no map, the haptic commands answer 0 instead of reaching for a state.
    m_Subsystem.SetHapticStates(nullptr);
    EXPECT_EQ(0, Impulse(0.5f, 0.1f));
    EXPECT_EQ(0, m_Subsystem.DeviceCommand(kVRCommandHapticStop, kDevice, buffer, 0));
}

TEST_F(VRInputSubsystemTest, StopClearsPlayingChannelsThenTellsTheProvider)
{
    m_State.active = 1;
    m_State.channels[0].sampleCount = 10;
    m_State.channels[0].playPosition = 3;
    // Stop carries no data, so a null buffer of size 0 is valid.
    EXPECT_EQ(1, m_Subsystem.DeviceCommand(kVRCommandHapticStop, kDevice, nullptr, 0));
    EXPECT_EQ(0u, m_State.channels[0].sampleCount);
    EXPECT_EQ(0u, m_State.channels[0].playPosition);
    EXPECT_EQ(0u, m_State.active);
    EXPECT_EQ(std::vector<std::string>{"stop 7"}, s_Calls);
}

TEST_F(VRInputSubsystemTest, TheGeneralCommandGoesToTheProviderAndIsAlwaysHandled)
{
    uint8_t buffer[4] = {};
    // No command provider is set yet, and the answer is still 1.
    EXPECT_EQ(1, m_Subsystem.DeviceCommand(kVRCommandGeneral, kDevice, buffer, 4));
    const VRCommandProvider provider = {&ProviderGeneral};
    m_Subsystem.SetCommandProvider(&provider);
    EXPECT_EQ(1, m_Subsystem.DeviceCommand(kVRCommandGeneral, kDevice, buffer, 4));
    // The device identifier arrives as both the device and the target, and the buffer size is
    // passed through.
    EXPECT_EQ(std::vector<std::string>{"general 15 7 7 4"}, s_Calls);
}

// Does not ask for a replay of connected devices when built, so devices that were connected
// earlier leave no "+" entry.
class OrderListener : public IXRInputSubsystemListener
{
public:
    void Reset() override {}
    void DeviceConnected(const XRInputDevice& device) override
    {
        events.push_back(std::string("+") + device.name.c_str());
    }
    void DeviceDisconnected(const XRInputDevice& device) override
    {
        events.push_back(std::string("-") + device.name.c_str());
    }
    void Update(uint32_t) override {}
    std::vector<std::string> events;
};

TEST(VRInputSubsystemConnectionTest, TheEnabledFlagDisconnectsAndReconnectsEveryDeviceInOrder)
{
    XRInputDeviceRegistry& registry = GetXRInputDeviceRegistry();
    VRInputSubsystem subsystem(kMemVR);
    const uint64_t index = registry.AddSubsystem(&subsystem);
    VRInputDeviceEntry a;
    VRInputDeviceEntry b;
    // Numbers 3 and 1 run against the list order, so the expected a before b proves that the list
    // decides, not the number.
    a.deviceNumber = 3;
    b.deviceNumber = 1;
    a.device.name = "a";
    // The subsystem's index fills the upper 32 bits and the device number the lower. The index is
    // held in 64 bits, so the shift loses nothing.
    a.device.deviceId = index << 32 | 3;
    b.device.name = "b";
    b.device.deviceId = index << 32 | 1;
    subsystem.GetDevices().push_back(&a);
    subsystem.GetDevices().push_back(&b);
    EXPECT_EQ(&b.device, registry.GetDevice(index << 32 | 1));
    registry.DeviceConnected(a.device);
    registry.DeviceConnected(b.device);

    OrderListener listener;
    // The flag has not changed, so this pass reports nothing. Only the first pass after each
    // change does, which is why the second pass while disabled adds no entries.
    subsystem.Update(0);
    registry.SetEnabled(false);
    subsystem.Update(0);
    subsystem.Update(1);
    registry.SetEnabled(true);
    subsystem.Update(1);
    EXPECT_EQ((std::vector<std::string>{"-a", "-b", "+a", "+b"}), listener.events);

    // The registry is global while the devices and the subsystem are locals, so all of them must
    // leave it before the function ends.
    registry.DeviceDisconnected(a.device);
    registry.DeviceDisconnected(b.device);
    registry.RemoveSubsystem(&subsystem);
}
} // namespace
