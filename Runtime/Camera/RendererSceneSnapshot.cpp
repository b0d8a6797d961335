#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/SceneLightCulling.h"
#include "Runtime/Camera/SharedLightProbeData.h"

namespace
{
RendererSceneSnapshotSources s_Sources = {};
}

void SetRendererSceneSnapshotSources(const RendererSceneSnapshotSources& sources)
{
    s_Sources = sources;
}

const RendererSceneSnapshotSources& GetRendererSceneSnapshotSources()
{
    return s_Sources;
}

RendererSceneSnapshot::RendererSceneSnapshot(MemLabelId label)
    : mainQueue(label), secondQueue(label), lightProbeProxyVolumes(label), lightProbeProxyVolumesEnabled(false),
      sortingGroups(nullptr), sortingGroupCount(0), lightProbeContext(nullptr), lightProbes(nullptr),
      realtimeGIEnabled(0), m_Label(label), m_RefCount(1), m_DestroyLightProbeContext(nullptr)
{
}

RendererSceneSnapshot::~RendererSceneSnapshot()
{
    // The per-renderer jobs read the main queue's nodes: they finish before the queue is cleared.
    SyncFence(perRendererLightingFence);
    SyncFence(perRendererLightingFence2);
    mainQueue.SyncPendingFences();
    mainQueue.Clear(false);
    if (sortingGroups != nullptr)
        VZ_FREE(m_Label, sortingGroups);
    sortingGroups = nullptr;
    // The context may point into the probe data, so it goes first, with the source that made it.
    if (lightProbeContext != nullptr && m_DestroyLightProbeContext != nullptr)
        m_DestroyLightProbeContext(lightProbeContext, m_Label);
    lightProbeContext = nullptr;
    if (lightProbes != nullptr)
        lightProbes->Release();
    lightProbes = nullptr;
    secondQueue.SyncPendingFences();
}

void RendererSceneSnapshot::Fill(const CullResults& results)
{
    // The probe context comes first: the node jobs sample the light probes through it.
    MakeLightProbeContext();
    BuildRenderNodeQueue(results, kRenderNodeCameraFlags, mainQueue, lightProbeContext);
    if (results.assignLightsAndProbesPerRenderer)
    {
        // Copies the lights and probes, then assigns them per renderer.
        ScheduleLightAndProbeAssignment(results, *this);
    }
    else
    {
        // The render loops read the snapshot's lights and probes even when no renderer gets its own list.
        SyncFenceNoClear(results.lightCullingDoneFence);
        lights = results.visibleLights;
        SyncFenceNoClear(results.probeCullingDoneFence);
        probes.assign(results.visibleReflectionProbes.begin(), results.visibleReflectionProbes.end());
    }
    CopySceneData();
}

void RendererSceneSnapshot::MakeLightProbeContext()
{
    if (lightProbeContext != nullptr)
        return;
    // The probe data is taken before the context so that the context can sample the held copy.
    LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    if (lightmaps != nullptr && lightProbes == nullptr)
        lightProbes = lightmaps->AcquireSharedLightProbeData();
    if (s_Sources.createLightProbeContext != nullptr)
    {
        lightProbeContext = s_Sources.createLightProbeContext(m_Label, lightProbes);
        m_DestroyLightProbeContext = s_Sources.destroyLightProbeContext;
    }
}

void RendererSceneSnapshot::CopySceneData()
{
    if (const LightProbeProxyVolumeManager* volumes = GetLightProbeProxyVolumeManager())
        volumes->CopyRenderData(lightProbeProxyVolumes, lightProbeProxyVolumesEnabled);
    if (s_Sources.copyReflectionProbeSceneData != nullptr)
        s_Sources.copyReflectionProbeSceneData(reflectionProbeData);
    MakeLightProbeContext();
    LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    if (lightmaps != nullptr)
        realtimeGIEnabled = IsRealtimeGIEnabled(lightmaps->GetSharedData().m_GISettings) ? 1u : 0u;
    if (s_Sources.copySortingGroups != nullptr)
        sortingGroupCount = s_Sources.copySortingGroups(m_Label, sortingGroups);
    if (sortingGroups == nullptr)
        sortingGroupCount = 0;
}

void RendererSceneSnapshot::Release()
{
    // Whoever brings the count to zero destroys it, on any thread.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        const MemLabelId label = m_Label;
        RendererSceneSnapshot* self = this;
        VZ_DELETE(self, label);
    }
}
