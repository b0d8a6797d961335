#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/SceneLightCulling.h"

RendererSceneSnapshot::RendererSceneSnapshot(MemLabelId label)
    : mainQueue(label), secondQueue(label), m_Label(label), m_RefCount(1)
{
}

RendererSceneSnapshot::~RendererSceneSnapshot()
{
    SyncFence(nodeLightsFence);
    SyncFence(nodeProbesFence);
    mainQueue.SyncPendingFences();
    mainQueue.Clear(false);
    secondQueue.SyncPendingFences();
}

void RendererSceneSnapshot::Fill(const CullResults& results)
{
    BuildRenderNodeQueue(results, kRenderNodeCameraFlags, mainQueue);
    if (results.assignLightsAndProbesPerRenderer)
    {
        // Copies the lights and probes, then assigns them per renderer.
        ScheduleLightAndProbeAssignment(results, *this);
        return;
    }
    // The render loops read the snapshot's lights and probes even when no renderer gets its own list.
    SyncFenceNoClear(results.lightCullingDoneFence);
    visibleLights = results.visibleLights;
    SyncFenceNoClear(results.probeCullingDoneFence);
    reflectionProbes.assign(results.visibleReflectionProbes.begin(), results.visibleReflectionProbes.end());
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
