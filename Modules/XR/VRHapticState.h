#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

// What a device's haptics can do, as the VR device layer reports it (20 bytes, copied out whole).
struct VRHapticCapabilities
{
    uint32_t numChannels;
    bool supportsImpulse;
    bool supportsBuffer;
    uint32_t bufferFrequencyHz;
    uint32_t bufferMaxSize;
    uint32_t bufferOptimalSize;
};
static_assert(sizeof(VRHapticCapabilities) == 20, "capabilities are a 20-byte wire record");

struct VRHapticChannel
{
    dynamic_array<uint8_t> samples;
    uint32_t sampleCount = 0;
    uint32_t playPosition = 0;
};
template <> struct IsBitwiseRelocatable<VRHapticChannel> : std::true_type
{
};

struct VRHapticState
{
    VRHapticCapabilities capabilities = {};
    dynamic_array<VRHapticChannel> channels;
    uint32_t active = 0;
};

// The VR device layer's haptics functions; any may be null.
struct VRHapticsProvider
{
    bool (*impulse)(int32_t deviceNumber, uint32_t channel, float amplitude, float duration);
    // Only its presence matters here: the layer plays sample buffers, so impulses can be emulated.
    bool (*buffer)(int32_t deviceNumber, uint32_t channel, const uint8_t* samples, uint32_t count);
    void (*stop)(int32_t deviceNumber);
    bool (*getCapabilities)(int32_t deviceNumber, VRHapticCapabilities* capabilities);
};

// Haptic states by device number, filled by the VR device layer.
struct VRHapticStateMap
{
    core::hash_map<int32_t, VRHapticState*> states;
    const VRHapticsProvider* provider = nullptr;

    VRHapticState* Find(int32_t deviceNumber)
    {
        auto it = states.find(deviceNumber);
        return it != states.end() ? it->value : nullptr;
    }
};
