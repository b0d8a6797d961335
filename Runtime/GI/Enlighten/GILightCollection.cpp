/*
 * Walks the light manager's list and appends the lights that pass a chain of filters: enabled, on
 * an active object, bright enough if asked, and of the bake type the mode wants. Mode 1 judges a
 * light by its effective bake type, which asks the pipeline's query about mixed lights, while mode
 * 0 takes what GetLightmapBakeType reports. CollectRealtimeGILights is the fixed case of mode 0
 * with a positive intensity required.
 */
#include "Runtime/GI/Enlighten/GILightCollection.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"

namespace
{
bool EvaluateGIRuntimeAvailable()
{
    // The kit, its solver and the texture updater are all part of every build.
    const bool kitPresent = true;
    const bool solverPresent = true;
    const bool updaterPresent = true;
    return kitPresent && solverPresent && updaterPresent;
}
} // namespace

bool IsGIRuntimeAvailable()
{
    // The language runs this initialiser once even when several threads arrive together.
    static const bool available = EvaluateGIRuntimeAvailable();
    return available;
}

EffectiveBakeType GetEffectiveLightmapBakeType(const SharedLightState& light, int32_t shadowRequest)
{
    EffectiveBakeType result;
    if (light.m_Type == kLightRectangle || light.m_Type == kLightDisc)
        result.bakeType = kLightmapBakeBaked;
    else
    {
        result.bakeType = light.m_Lightmapping;
        if (result.bakeType == kLightmapBakeMixed)
        {
            // A missing query counts as no support for mixing.
            LightmapBakeTypeSupportQuery query = GetLightmapBakeTypeSupportQuery();
            if (query == nullptr || !query(kLightmapBakeMixed))
                result.bakeType = kLightmapBakeRealtime;
        }
    }
    // Request 2 on a light with shadow type 0 gives 0; request 1 stays 1 even there.
    result.shadowRequest = shadowRequest == 2 ? (light.m_Shadows.m_Type != 0 ? 2 : 0) : shadowRequest;
    return result;
}

int32_t CollectGILights(dynamic_array<Light*>& out, int32_t mode, bool requirePositiveIntensity,
                        int32_t shadowRequest)
{
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
        return 0;
    int32_t added = 0;
    for (Light* light = manager->GetFirstLight(); light != nullptr; light = LightManager::GetNextLight(*light))
    {
        if (light->IsPersistent() || !light->GetEnabled())
            continue;
        GameObject* owner = light->GetGameObjectPtr();
        if (owner == nullptr || !owner->IsActive())
            continue;
        const SharedLightState& data = light->GetLightData();
        // The negated test also skips a NaN intensity, along with zero and negative ones.
        if (requirePositiveIntensity && !(data.m_Intensity > 0.0f))
            continue;
        if (mode == kCollectRealtime && GetLightmapBakeType(data).bakeType != kLightmapBakeRealtime)
            continue;
        if (mode == kCollectNotRealtime &&
            GetEffectiveLightmapBakeType(data, shadowRequest).bakeType == kLightmapBakeRealtime)
            continue;
        // Entries already in the array stay, so the return value counts only the lights of this
        // call.
        out.push_back(light);
        ++added;
    }
    return added;
}

int32_t CollectRealtimeGILights(dynamic_array<Light*>& out)
{
    return CollectGILights(out, kCollectRealtime, true, 0);
}
