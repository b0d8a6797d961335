/*
 * Looks up a device's features by usage identifier or by index, scanning in feature order, with -1
 * when there is no match.
 */
#include "Modules/XR/XRInputDevice.h"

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
