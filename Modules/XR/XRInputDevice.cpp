#include "Modules/XR/XRInputDevice.h"
#include <cstring>

int32_t XRInputDevice::FindFeature(const XRInputUsage& usage) const
{
    for (size_t i = 0; i < features.size(); ++i)
        for (const XRInputUsageHint& hint : features[i].usageHints)
            if (hint.id == usage.id)
                return static_cast<int32_t>(i);
    return -1;
}

int32_t XRInputDevice::GetFeatureType(uint32_t index) const
{
    return index < features.size() ? features[index].type : -1;
}

// Providers fill offsets and sizes; a value that would end past the block is refused rather than
// read out of whatever memory follows it.
const uint8_t* XRInputDevice::ValueAddress(uint32_t index, int32_t type, uint32_t size) const
{
    if (index >= features.size() || features[index].type != type || index >= valueOffsets.size() || state == nullptr)
        return nullptr;
    const uint64_t end = static_cast<uint64_t>(valueOffsets[index]) + size;
    if (stateSize < 0 || end > static_cast<uint64_t>(stateSize))
        return nullptr;
    return state + valueOffsets[index];
}

bool XRInputDevice::ReadButton(uint32_t index, bool& value) const
{
    const uint8_t* address = ValueAddress(index, kXRInputFeatureButton, 1);
    if (address == nullptr)
        return false;
    value = *address != 0;
    return true;
}

bool XRInputDevice::ReadAxis(uint32_t index, float& value) const
{
    const uint8_t* address = ValueAddress(index, kXRInputFeatureAxis1D, sizeof(float));
    if (address == nullptr)
        return false;
    std::memcpy(&value, address, sizeof(float));
    return true;
}

bool XRInputDevice::ReadAxis2D(uint32_t index, Vector2f& value) const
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
