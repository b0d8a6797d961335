/*
 * Culls a camera's lights and reflection probes and passes the visible ones on to the render
 * snapshot. CullLightsAndProbesForCamera gathers candidates on the calling thread and starts the
 * culling, whose fences are kept in the CullResults. ScheduleLightAndProbeAssignment later waits
 * for those fences, copies the visible sets and schedules the per-node assignment. The settings
 * and the probe source are file-wide state that these steps read without locking.
 * FindBrightestDirectionalLight stands apart: it walks the light manager directly and needs no
 * camera culling.
 */
#include "Runtime/Camera/SceneLightCulling.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/IEnlighten.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/ReflectionProbeCulling.h"
#include "Runtime/Camera/ReflectionProbeSceneData.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
SceneLightCullingSettings s_Settings;
ReflectionProbeCullingSource s_ProbeSource = nullptr;

// The camera's probe culling: its own copy of the manager's arrays, the candidates and the visible
// ones, kept until the fill step has listed them.
struct CameraProbeCulling
{
    // Leaves results unset; ScheduleCameraProbeCulling assigns it right after the allocation.
    CameraProbeCulling() : candidates(kMemTempJobAlloc), visible(kMemTempJobAlloc), visibleCount(0) {}

    CullResults* results;
    ReflectionProbeSceneData probeData;
    // Indices into both the records and the boxes of probeData.
    dynamic_array<int32_t> candidates;
    dynamic_array<int32_t> visible;
    // Written through a pointer by the culling, so this object has to stay where it is until the
    // fill step.
    int32_t visibleCount;
};

// Runs behind probeCullingFence, when visible and visibleCount are final. As the last user of the
// culling data it also deletes it.
void FillCameraProbes(void* userData)
{
    CameraProbeCulling* culling = static_cast<CameraProbeCulling*>(userData);
    FillVisibleProbes(*culling->results, culling->probeData, culling->candidates.data(),
                      static_cast<int32_t>(culling->candidates.size()), culling->visible.data(), culling->visibleCount);
    VZ_DELETE(culling, kMemTempJobAlloc);
}

// Requires an installed probe source; the caller checks that. Two fences result: probeCullingFence
// covers the visibility test, probeCullingDoneFence the listing of the probes in the results.
void ScheduleCameraProbeCulling(const CullingParameters& parameters, CullResults& results)
{
    CameraProbeCulling* culling = VZ_NEW(CameraProbeCulling, kMemTempJobAlloc)();
    culling->results = &results;
    s_ProbeSource(culling->probeData);
    const std::vector<ReflectionProbeRecord>& records = culling->probeData.records;
    // Stops at the shorter array, because a candidate index must be valid in both.
    for (size_t i = 0; i < records.size() && i < culling->probeData.boxes.size(); ++i)
        // Probes in layers the camera does not see reflect nothing in its view.
        if ((records[i].cullingMask & parameters.cullingMask) != 0)
            culling->candidates.push_back(static_cast<int32_t>(i));
    // No job takes over the data in this case, so it is freed here; the visible list stays empty
    // as the caller left it.
    if (culling->candidates.empty())
    {
        VZ_DELETE(culling, kMemTempJobAlloc);
        return;
    }
    // Sized for the case that every candidate is visible. The arrays must not grow after this
    // point, since the calls below receive raw pointers into them.
    culling->visible.resize_uninitialized(culling->candidates.size());
    ScheduleProbeCulling(results.probeCullingFence, parameters, culling->probeData, culling->candidates.data(),
                         static_cast<int32_t>(culling->candidates.size()), culling->visible.data(),
                         &culling->visibleCount);
    ScheduleJobDepends(results.probeCullingDoneFence, &FillCameraProbes, culling, results.probeCullingFence);
}
} // namespace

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
    // Cleared before anything is scheduled, because the fill job writes the visible probes and
    // must not find those of an earlier cull.
    results.visibleReflectionProbes.clear();
    results.reflectionProbeIndexMap.clear();
    if (results.cullReflectionProbes && s_ProbeSource != nullptr)
        ScheduleCameraProbeCulling(setup.parameters, results);
    if (!results.cullLights)
        return;
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
    {
        // Drops the lights of an earlier cull, which would otherwise still count as visible.
        results.visibleLights.Clear();
        return;
    }
    // Has to precede the candidate loop's consumers: the candidates point at the lights' shared
    // data, and culling should see current transforms.
    manager->ProcessTransformChanges();
    dynamic_array<LightCandidate> candidates(kMemTempAlloc);
    candidates.reserve(manager->GetLightCount());
    for (Light* light = manager->GetFirstLight(); light != nullptr; light = LightManager::GetNextLight(*light))
    {
        // Every loaded scene is listed in the mask: lights belong to all of them here.
        candidates.push_back(LightCandidate{&light->GetLightData(), ~uint64_t(0), light->GetInstanceID()});
    }
    // The results own the camera's light-culling block and free it.
    if (results.lightCullingInfo == nullptr)
        results.lightCullingInfo = VZ_NEW(LightCullingInfo, kMemTempJobAlloc)();
    LightCullingInfo& info = *results.lightCullingInfo;
    // The block may be reused from an earlier cull, so it is reset before the fields are filled.
    info = LightCullingInfo();
    info.cameraPosition = setup.parameters.position;
    info.viewDirection = setup.viewDirection;
    info.nearDistance = setup.cameraNear;
    info.farDistance = setup.cameraFar;
    info.shadowDistance = s_Settings.shadowDistance;
    info.cullingMask = setup.parameters.cullingMask;
    info.fullScreenLightRects = false;
    info.stereo = results.stereo;
    // Without stereo both eyes get the same matrix, so code that reads either entry finds a usable
    // one.
    info.eyeWorldToClip[0] = results.stereo ? setup.eyeWorldToClip[0] : setup.worldToClip;
    info.eyeWorldToClip[1] = results.stereo ? setup.eyeWorldToClip[1] : setup.worldToClip;
    info.qualityShadows = s_Settings.qualityShadows;
    CullLights(candidates.data(), static_cast<int32_t>(candidates.size()), results.cullingParameters, info,
               results.visibleLights, results.lightCullingDoneFence, &results);
}

void ScheduleLightAndProbeAssignment(const CullResults& results, RendererSceneSnapshot& snapshot)
{
    // Both waits come before any read of the visible lights and probes, which the culling jobs
    // write. The fences are left in place, as the results are const here.
    SyncFenceNoClear(results.lightCullingDoneFence);
    SyncFenceNoClear(results.probeCullingDoneFence);
    if (IEnlighten* gi = GetIEnlighten())
        gi->UpdateLights(results.visibleLights);
    snapshot.lights = results.visibleLights;
    snapshot.probes.assign(results.visibleReflectionProbes.begin(), results.visibleReflectionProbes.end());
    ScheduleNodeLightCulling(results.renderingPath, snapshot.mainQueue, snapshot.lights, s_Settings.nodeHooks,
                             snapshot.nodeLights, snapshot.perRendererLightingFence);
    // The assignment writes into the snapshot, which therefore has to live until the fences added
    // to its queue have completed.
    snapshot.mainQueue.AddPendingFence(snapshot.perRendererLightingFence);
    ScheduleNodeReflectionProbeCulling(snapshot.mainQueue, snapshot.probes.data(),
                                       static_cast<int32_t>(snapshot.probes.size()), snapshot.nodeProbes,
                                       snapshot.perRendererLightingFence2);
    snapshot.mainQueue.AddPendingFence(snapshot.perRendererLightingFence2);
}

Light* FindBrightestDirectionalLight(bool onlyActive, uint64_t sceneMask)
{
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // Lights belong to every loaded scene here, as in the camera's candidates.
    const uint64_t lightScenes = ~uint64_t(0);
    // With all scene bits set for the lights, any non-zero mask passes and only a mask of 0
    // returns null here.
    if ((lightScenes & sceneMask) == 0)
        return nullptr;
    // The two arrays are filled in step, so the index found among the states also selects the
    // light.
    dynamic_array<Light*> lights(kMemTempAlloc);
    dynamic_array<const SharedLightState*> states(kMemTempAlloc);
    for (Light* light = manager->GetFirstLight(); light != nullptr; light = LightManager::GetNextLight(*light))
    {
        const SharedLightState& state = light->GetLightData();
        if (state.m_Type != kLightDirectional || (onlyActive && !IsLightActiveForCulling(state, ~uint32_t(0))))
            continue;
        lights.push_back(light);
        states.push_back(&state);
    }
    const int32_t brightest = FindMainLightIndex(states.data(), static_cast<int32_t>(states.size()));
    // A negative index means that no light qualified.
    return brightest >= 0 ? lights[size_t(brightest)] : nullptr;
}
