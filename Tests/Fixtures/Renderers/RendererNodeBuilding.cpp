/*
 * Prepares render nodes for the whole registry without culling, by presenting every entry as
 * visible in the first list. Transform changes are processed before the bounds are handed over,
 * and the node count is read only after the prepare has finished.
 */
#include "Tests/Fixtures/Renderers/RendererNodeBuilding.h"
#include <vector>
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/RendererUpdateManager.h"

uint32_t BuildNodesOfAllRenderers(RenderNodeQueue& queue)
{
    RendererRegistry& registry = GetRendererRegistry();
    GetRendererUpdateManager().ProcessAllTransformChanges(&registry);
    // An identity list: three entries give 0, 1, 2, so each index names the registry entry at its
    // own position.
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < registry.GetEntryCount(); ++i)
        indices.push_back(i);
    // Only list 0 is filled below; the others stay zeroed, with null pointers and counts of 0.
    VisibleIndexList lists[kVisibleListCount] = {};
    RendererSourceList sources[kVisibleListCount] = {};
    lists[0] =
        VisibleIndexList{indices.data(), static_cast<int32_t>(indices.size()), static_cast<int32_t>(indices.size())};
    sources[0] =
        RendererSourceList{registry.GetBounds(), registry.GetEntries(), static_cast<uint64_t>(registry.GetEntryCount())};
    // The workers read the index lists until the finish has waited for them.
    FinishPrepareRenderNodes(PrepareRenderNodes(queue, lists, sources, nullptr, 0, 0, nullptr),
                             RenderNodeRequests{nullptr, 0});
    return queue.rendererNodeCount;
}
