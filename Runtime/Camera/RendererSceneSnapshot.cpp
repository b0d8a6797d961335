#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Allocator/MemoryMacros.h"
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
        ScheduleLightAndProbeAssignment(results, *this);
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
