#include "Runtime/Camera/SceneLightCulling.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"

namespace
{
SceneLightCullingSettings s_Settings;
ReflectionProbeCullingSource s_ProbeSource = nullptr;
}

void SetReflectionProbeCullingSource(ReflectionProbeCullingSource source)
{
    s_ProbeSource = source;
}

void SetSceneLightCullingSettings(const SceneLightCullingSettings& settings)
{
    s_Settings = settings;
}

const SceneLightCullingSettings& GetSceneLightCullingSettings()
{
    return s_Settings;
}

void CullLightsAndProbesForCamera(Camera&, const CullingSetup& setup, CullResults& results)
{
    if (LightProbeProxyVolumeManager* volumes = GetLightProbeProxyVolumeManager())
        volumes->Update();
    results.visibleReflectionProbes.clear();
    if (results.cullReflectionProbes && s_ProbeSource != nullptr)
        s_ProbeSource(setup.parameters, results.visibleReflectionProbes);
    if (!results.cullLights)
        return;
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
    {
        results.visibleLights.Clear();
        return;
    }
    manager->ProcessTransformChanges();
    dynamic_array<LightCandidate> candidates(kMemTempAlloc);
    candidates.reserve(manager->GetLightCount());
    for (Light* light = manager->GetFirstLight(); light != nullptr; light = LightManager::GetNextLight(*light))
    {
        // Every loaded scene is listed in the mask: lights belong to all of them here.
        candidates.push_back(LightCandidate{&light->GetLightData(), ~uint64_t(0), light->GetInstanceID()});
    }
    LightCullingInfo info = {};
    info.cameraPosition = setup.parameters.position;
    info.viewDirection = setup.viewDirection;
    info.nearDistance = setup.cameraNear;
    info.farDistance = setup.cameraFar;
    info.shadowDistance = s_Settings.shadowDistance;
    info.cullingMask = setup.parameters.cullingMask;
    info.fullScreenLightRects = false;
    info.stereo = results.stereo;
    info.eyeWorldToClip[0] = results.stereo ? setup.eyeWorldToClip[0] : setup.worldToClip;
    info.eyeWorldToClip[1] = results.stereo ? setup.eyeWorldToClip[1] : setup.worldToClip;
    info.qualityShadows = s_Settings.qualityShadows;
    CullLights(candidates.data(), static_cast<int32_t>(candidates.size()), results.cullingParameters, info,
               results.visibleLights, results.lightCullingDoneFence, &results);
}

void ScheduleLightAndProbeAssignment(const CullResults& results, RendererSceneSnapshot& snapshot)
{
    SyncFenceNoClear(results.lightCullingDoneFence);
    SyncFenceNoClear(results.probeCullingDoneFence);
    snapshot.visibleLights = results.visibleLights;
    snapshot.reflectionProbes.assign(results.visibleReflectionProbes.begin(), results.visibleReflectionProbes.end());
    ScheduleNodeLightCulling(results.renderingPath, snapshot.mainQueue, snapshot.visibleLights, s_Settings.nodeHooks,
                             snapshot.nodeLights, snapshot.nodeLightsFence);
    snapshot.mainQueue.AddPendingFence(snapshot.nodeLightsFence);
    ScheduleNodeReflectionProbeCulling(snapshot.mainQueue, snapshot.reflectionProbes.data(),
                                       static_cast<int32_t>(snapshot.reflectionProbes.size()), snapshot.nodeProbes,
                                       snapshot.nodeProbesFence);
    snapshot.mainQueue.AddPendingFence(snapshot.nodeProbesFence);
}
