/*
 * Stands in for a real renderer by filling render nodes through the shared fill functions and
 * keeping its registry entry in step with its enabled flag.
 */
#include "Tests/Runtime/Camera/FakeRenderer.h"
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererRegistry.h"

FakeRenderer::FakeRenderer(uint32_t type, int32_t layer, int32_t instanceID)
    : BaseRenderer(type), m_Layer(layer), m_InstanceID(instanceID)
{
}

int32_t FakeRenderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    // Counted before the readiness check, so refused requests count as well.
    ++mainThreadNodes;
    if (!ready)
        return -1;
    RenderNode& node = queue.GetNodes()[request.nodeIndex];
    FillRenderNodeBasicData(*this, node, request.lodFade);
    FillRenderNodeCustomProperties(nullptr, 0, *request.pages, node);
    FillRenderNodeMaterials(*this, *request.pages, node);
    return static_cast<int32_t>(request.nodeIndex);
}

void FakeRenderer::UpdateSceneState()
{
    RendererRegistry& registry = GetRendererRegistry();
    // A handle of -1 means not registered; testing it keeps repeated calls from adding the
    // renderer twice.
    if (enabled && GetSceneHandle() == -1)
        SetSceneHandle(registry.AddRenderer(this));
    else if (!enabled && GetSceneHandle() != -1)
        registry.RemoveRenderer(GetSceneHandle());
}
