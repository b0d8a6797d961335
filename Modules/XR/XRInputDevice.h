#pragma once
#include <cstdint>
#include <cstring>
#include "Modules/XR/XRInputUsages.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// Feature types whose values consumers read.
enum XRInputFeatureType : int32_t
{
    kXRInputFeatureButton = 1, // one byte, non-zero pressed
    kXRInputFeatureAxis1D = 3, // float
    kXRInputFeatureAxis2D = 4, // two floats, x then y
};

struct XRInputUsageHint
{
    const char* content;
    uint32_t id;
};

struct XRInputFeature
{
    core::string name;
    int32_t type = 0;
    dynamic_array<XRInputUsageHint> usageHints;
    uint32_t customSize = 0;
};
template <> struct IsBitwiseRelocatable<XRInputFeature> : std::true_type
{
};

// A device as its subsystem reports it. The subsystem owns the record and its state block; readers
// keep pointers to it only while the device is connected.
class XRInputDevice
{
public:
    XRInputDevice() = default;

    // The index of the first feature with a hint of that identifier, or -1.
    int32_t FindFeature(const XRInputUsage& usage) const;
    // -1 past the last feature.
    int32_t GetFeatureType(uint32_t index) const;
    // False, with the value untouched, unless the feature has that type and its value lies inside
    // the state block.
    bool ReadButton(uint32_t index, bool& value) const;
    bool ReadAxis(uint32_t index, float& value) const;
    bool ReadAxis2D(uint32_t index, Vector2f& value) const;

    core::string name;
    core::string manufacturer;
    core::string serialNumber;
    int32_t role = 0;
    // Subsystem index in the high 32 bits, the subsystem's own number in the low.
    uint64_t deviceId = 0;
    dynamic_array<XRInputFeature> features;
    // Byte offset of each feature's value in the state block.
    dynamic_array<uint32_t> valueOffsets;
    const uint8_t* state = nullptr;
    int32_t stateSize = 0;

private:
    const uint8_t* ValueAddress(uint32_t index, int32_t type, uint32_t size) const;
};

// Inline: consumers read every mapped feature of every device each frame.
// Providers fill offsets and sizes; a value that would end past the block is refused rather than
// read out of whatever memory follows it.
inline const uint8_t* XRInputDevice::ValueAddress(uint32_t index, int32_t type, uint32_t size) const
{
    if (index >= features.size() || features[index].type != type || index >= valueOffsets.size() || state == nullptr)
        return nullptr;
    const uint64_t end = static_cast<uint64_t>(valueOffsets[index]) + size;
    if (stateSize < 0 || end > static_cast<uint64_t>(stateSize))
        return nullptr;
    return state + valueOffsets[index];
}

inline bool XRInputDevice::ReadButton(uint32_t index, bool& value) const
{
    const uint8_t* address = ValueAddress(index, kXRInputFeatureButton, 1);
    if (address == nullptr)
        return false;
    value = *address != 0;
    return true;
}

inline bool XRInputDevice::ReadAxis(uint32_t index, float& value) const
{
    const uint8_t* address = ValueAddress(index, kXRInputFeatureAxis1D, sizeof(float));
    if (address == nullptr)
        return false;
    std::memcpy(&value, address, sizeof(float));
    return true;
}

inline bool XRInputDevice::ReadAxis2D(uint32_t index, Vector2f& value) const
{
    const uint8_t* address = ValueAddress(index, kXRInputFeatureAxis2D, 2 * sizeof(float));
    if (address == nullptr)
        return false;
    float xy[2];
    std::memcpy(xy, address, sizeof(xy));
    value.x = xy[0];
    value.y = xy[1];
    return true;
}
