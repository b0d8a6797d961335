/*
 * Answers haptics commands for VR devices and passes changes of the registry's enabled flag on to
 * the listed devices. A command names its device by the low 32 bits of the identifier, which pick
 * a haptic state from the map. DeviceCommand checks the buffer size where a command carries a
 * record, then leaves the work to Impulse, StoreSamples or Stop, which change that state's
 * channels or call the layer's provider. The map and the command provider start null and are set
 * from outside, so both are tested before use.
 */
#include "Modules/XR/VRInputSubsystem.h"
#include <algorithm>
#include <cstring>
#include "Modules/XR/VRHapticState.h"
#include "Modules/XR/XRInputDeviceRegistry.h"
#include "Runtime/Utilities/LazyStaticObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
LazyStatic<VRInputSubsystem> s_Subsystem(kMemVR, "VRInputSubsystem", "VR");
// Start-up creates the subsystem through this; order 0 places it after the frame callbacks, which
// register with -100.
StaticInitRegistration s_Creation([](void*) { GetVRInputSubsystem(); }, nullptr, 0);

// The general command's own code on the provider side.
const int32_t kGeneralCommandCode = 15;

struct HapticImpulseCommand
{
    uint32_t channel;
    float amplitude;
    float duration;
};
struct HapticStateCommand
{
    // The caller fills in the channel; the other two fields are the answer.
    uint32_t channel;
    uint32_t playPosition;
    uint32_t sampleCount;
};
struct HapticBufferCommand
{
    uint32_t channel;
    uint32_t sampleCount;
    uint8_t samples[VRInputSubsystem::kMaxHapticSamples];
};
// Buffers are copied or read as these structs byte for byte, so field order and size are part of
// the command format: three 4-byte fields make 12, and two of them plus 1024 samples make 1032.
static_assert(sizeof(HapticImpulseCommand) == 12 && sizeof(HapticStateCommand) == 12, "12-byte commands");
static_assert(sizeof(HapticBufferCommand) == 1032, "the sample command is 1032 bytes");

// Null for a missing state or a channel out of range, so callers need a single test. A command's
// channel 0xFFFFFFFF arrives as -1 and is refused.
VRHapticChannel* FindChannel(VRHapticState* state, int32_t channel)
{
    if (state == nullptr || channel < 0 || static_cast<size_t>(channel) >= state->channels.size())
        return nullptr;
    return &state->channels[channel];
}

// Storage grows but never shrinks: 200 samples after 1000 keep 1000 bytes and set sampleCount to
// 200. Grown bytes are uninitialized, so the caller must fill the first count bytes.
void PlayFromStart(VRHapticChannel& channel, uint32_t count)
{
    if (channel.samples.size() < count)
        channel.samples.resize_uninitialized(count);
    channel.sampleCount = count;
    channel.playPosition = 0;
}
} // namespace

VRInputSubsystem::VRInputSubsystem(MemLabelId label)
    : m_Connected(true), m_LayerIndex(-1), m_LayerValue(0), m_Devices(label), m_HapticStates(nullptr),
      m_CommandProvider(nullptr)
{
    (void)m_LayerIndex;
    (void)m_LayerValue;
}

VRInputSubsystem::~VRInputSubsystem() = default;

void VRInputSubsystem::Update(uint32_t)
{
    XRInputDeviceRegistry& registry = GetXRInputDeviceRegistry();
    const bool enabled = registry.IsEnabled();
    // Only a change of the flag is reported. m_Connected starts true, so a registry that is
    // enabled from the start causes no calls here.
    if (enabled == m_Connected)
        return;
    for (size_t i = 0; i < m_Devices.size(); ++i)
    {
        if (enabled)
            registry.DeviceConnected(m_Devices[i]->device);
        else
            registry.DeviceDisconnected(m_Devices[i]->device);
    }
    m_Connected = enabled;
}

XRInputDevice* VRInputSubsystem::FindDevice(uint64_t deviceId)
{
    // The high word is ignored: 0x0000000200000005 looks for device number 5.
    const int32_t number = static_cast<int32_t>(static_cast<uint32_t>(deviceId));
    for (VRInputDeviceEntry* entry : m_Devices)
        if (entry->deviceNumber == number)
            return &entry->device;
    return nullptr;
}

int64_t VRInputSubsystem::DeviceCommand(uint32_t code, uint64_t deviceId, void* buffer, uint32_t size)
{
    const int32_t number = static_cast<int32_t>(static_cast<uint32_t>(deviceId));
    // Null means either no map or an unknown device. Impulse and stop tell the two apart: without
    // a map they answer 0, for an unknown device 1.
    VRHapticState* state = m_HapticStates != nullptr ? m_HapticStates->Find(number) : nullptr;
    switch (code)
    {
        case kVRCommandHapticCapabilities:
            if (size != sizeof(VRHapticCapabilities) || state == nullptr)
                return 0;
            std::memcpy(buffer, &state->capabilities, sizeof(VRHapticCapabilities));
            return 1;
        case kVRCommandHapticImpulse:
        {
            if (size != sizeof(HapticImpulseCommand) || m_HapticStates == nullptr)
                return 0;
            HapticImpulseCommand command;
            std::memcpy(&command, buffer, sizeof(command));
            // Answered as handled either way: the caller cannot tell an unsupported impulse from a
            // played one, which is how providers behave too.
            if (state != nullptr && state->capabilities.supportsImpulse)
                Impulse(number, static_cast<int32_t>(command.channel), command.amplitude, command.duration);
            return 1;
        }
        case kVRCommandHapticState:
        {
            if (size != sizeof(HapticStateCommand) || m_HapticStates == nullptr)
                return 0;
            HapticStateCommand command;
            std::memcpy(&command, buffer, sizeof(command));
            const VRHapticChannel* channel = FindChannel(state, static_cast<int32_t>(command.channel));
            if (channel == nullptr)
                return 0;
            // The answer goes back into the caller's own buffer, over the request.
            command.playPosition = channel->playPosition;
            command.sampleCount = static_cast<uint32_t>(channel->samples.size());
            std::memcpy(buffer, &command, sizeof(command));
            return 1;
        }
        case kVRCommandHapticStop:
            if (m_HapticStates == nullptr)
                return 0;
            Stop(number);
            return 1;
        case kVRCommandHapticBuffer:
        {
            if (size != sizeof(HapticBufferCommand) || state == nullptr || !state->capabilities.supportsBuffer)
                return 0;
            // Read in place, not copied, so the buffer must be aligned for 32-bit fields. The size
            // test above has to come first, as it proves the fields are there.
            const HapticBufferCommand* command = static_cast<const HapticBufferCommand*>(buffer);
            // The count comes from the caller; more than the command carries would copy past it.
            if (command->sampleCount > kMaxHapticSamples)
                return 0;
            return StoreSamples(number, static_cast<int32_t>(command->channel), command->samples,
                                command->sampleCount)
                       ? 1
                       : 0;
        }
        case kVRCommandGeneral:
            // The size is passed on unchecked, and the answer is 1 even with no provider set.
            if (m_CommandProvider != nullptr && m_CommandProvider->generalCommand != nullptr)
                m_CommandProvider->generalCommand(kGeneralCommandCode, deviceId, deviceId, buffer, size);
            return 1;
        default:
            return 0;
    }
}

// The provider's own impulse function wins. Without one, a layer that plays sample buffers gets
// the impulse as a run of equal samples in the channel.
bool VRInputSubsystem::Impulse(int32_t deviceNumber, int32_t channel, float amplitude, float duration)
{
    if (m_HapticStates == nullptr)
        return false;
    VRHapticChannel* target = FindChannel(m_HapticStates->Find(deviceNumber), channel);
    if (target == nullptr)
        return false;
    const VRHapticsProvider* provider = m_HapticStates->provider;
    if (provider != nullptr && provider->impulse != nullptr)
        return provider->impulse(deviceNumber, static_cast<uint32_t>(channel), amplitude, duration);
    if (provider == nullptr || provider->buffer == nullptr || provider->getCapabilities == nullptr)
        return false;
    VRHapticCapabilities capabilities;
    if (!provider->getCapabilities(deviceNumber, &capabilities))
        return false;
    // Duration is in seconds: 320 Hz for 0.5 gives 160 samples.
    const float samples = static_cast<float>(capabilities.bufferFrequencyHz) * duration;
    // A negative, NaN or huge duration has no unsigned count; converting it would be undefined.
    if (!(samples >= 0.0f && samples < 4294967296.0f))
        return false;
    const uint32_t count = static_cast<uint32_t>(samples);
    // Clamping keeps the product within a byte: 0.5 becomes 127, and 2.0 becomes 255.
    const uint8_t value = static_cast<uint8_t>(std::min(std::max(amplitude, 0.0f), 1.0f) * 255.0f);
    PlayFromStart(*target, count);
    std::memset(target->samples.data(), value, count);
    return true;
}

bool VRInputSubsystem::StoreSamples(int32_t deviceNumber, int32_t channel, const uint8_t* samples, uint32_t count)
{
    // Refused before PlayFromStart, so an empty call leaves the channel's samples and position as
    // they were.
    if (samples == nullptr || count == 0 || m_HapticStates == nullptr)
        return false;
    VRHapticChannel* target = FindChannel(m_HapticStates->Find(deviceNumber), channel);
    if (target == nullptr)
        return false;
    PlayFromStart(*target, count);
    std::memcpy(target->samples.data(), samples, count);
    return true;
}

void VRInputSubsystem::Stop(int32_t deviceNumber)
{
    VRHapticState* state = m_HapticStates != nullptr ? m_HapticStates->Find(deviceNumber) : nullptr;
    if (state == nullptr)
        return;
    // Counters go to zero but the sample storage stays, ready for the next play.
    if (state->capabilities.supportsBuffer && state->active != 0)
        for (VRHapticChannel& channel : state->channels)
            channel.sampleCount = channel.playPosition = 0;
    state->active = 0;
    // The provider is told to stop even if the state was not active.
    const VRHapticsProvider* provider = m_HapticStates->provider;
    if (provider != nullptr && provider->stop != nullptr)
        provider->stop(deviceNumber);
}

VRInputSubsystem& GetVRInputSubsystem()
{
    return s_Subsystem.Get();
}
