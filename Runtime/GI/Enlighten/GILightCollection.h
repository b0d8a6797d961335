#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class Light;
class SharedLightState;

// Every capability realtime GI needs is built in, so this is true; worked out once, from any thread.
bool IsGIRuntimeAvailable();

struct EffectiveBakeType
{
    int32_t bakeType;
    // 2 asks for shadows: kept as 2 when the light casts them, else 0; other requests pass through.
    int32_t shadowRequest;
};
// Area lights are baked; a mixed light counts as realtime when the pipeline cannot mix.
EffectiveBakeType GetEffectiveLightmapBakeType(const SharedLightState& light, int32_t shadowRequest);

// Scene lights (not assets) that are enabled on an active object, in the light manager's order.
// Mode 0 takes the lights reporting a realtime bake, mode 1 those whose effective bake is not
// realtime, any other mode all of them. Returns how many were appended.
enum GILightCollectMode : int32_t
{
    kCollectRealtime = 0,
    kCollectNotRealtime = 1,
    kCollectAll = 2,
};
int32_t CollectGILights(dynamic_array<Light*>& out, int32_t mode, bool requirePositiveIntensity,
                        int32_t shadowRequest);
int32_t CollectRealtimeGILights(dynamic_array<Light*>& out);
