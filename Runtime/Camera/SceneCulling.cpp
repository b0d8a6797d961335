/*
 * Culls a camera's renderer source lists in parallel blocks, then picks out the visible renderers
 * that want callbacks. ScheduleSceneCulling comes first and starts one job batch per non-empty
 * list; CullSceneForCamera then chains the filter job behind the resulting fence, culls lights and
 * probes meanwhile, and sends the messages once both stages have finished. The stages communicate
 * through the CullResults, which must outlive the jobs because their data points into it. Each job
 * data block is deleted by the last function that uses it.
 */
#include "Runtime/Camera/SceneCulling.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
constexpr int32_t kMinNodesPerJob = 256;

// Shared by all blocks of one source list. The pointers lead into the CullResults and the caller's
// index lists, so both must stay in place until CompleteList has run.
struct SceneCullingJobData
{
    const CullingParameters* parameters;
    const LODOutput* lod;
    const RendererSourceList* source;
    int32_t sourceIndex;
    VisibleIndexList* output;
    // rangeSize changes meaning on the way: it goes in as the number of nodes to test and comes
    // out as the number of visible indices. startIndex stays, so CompleteList can find each
    // block's output.
    BlockRange ranges[kMaxJobsPerParallelLoop];
    int32_t blockCount;
};

void CullBlock(void* userData, unsigned index)
{
    SceneCullingJobData& data = *static_cast<SceneCullingJobData*>(userData);
    BlockRange& range = data.ranges[index];
    const int32_t start = static_cast<int32_t>(range.startIndex);
    // Taken before the call below overwrites rangeSize with the visible count.
    const int32_t end = start + static_cast<int32_t>(range.rangeSize);
    // Each block writes only its own range of the list; the completion closes the gaps.
    range.rangeSize = static_cast<uint64_t>(CullEntryRangeByPlanes(data.output->indices + start, *data.parameters,
                                                                   data.lod, data.source->nodes, data.source->bounds,
                                                                   start, end));
}

// Packs the blocks' results together in ascending order. With blocks at 0 and 256 that kept 100
// and 50 indices, the first stays, the second moves from 256 to 100, and the list size becomes
// 150. A block keeps at most as many indices as it has nodes, so total never passes start and no
// unread block is overwritten.
void CompleteList(void* userData)
{
    SceneCullingJobData* data = static_cast<SceneCullingJobData*>(userData);
    int32_t* indices = data->output->indices;
    int32_t total = 0;
    for (int32_t b = 0; b < data->blockCount; ++b)
    {
        const BlockRange& range = data->ranges[b];
        const int32_t start = static_cast<int32_t>(range.startIndex);
        const int32_t size = static_cast<int32_t>(range.rangeSize);
        // The two regions can overlap, hence memmove: 100 indices moving from 256 to 200 cover 200
        // to 299 while being read from 256 to 355.
        if (start != total)
            std::memmove(indices + total, indices + start, sizeof(int32_t) * static_cast<size_t>(size));
        total += size;
    }
    data->output->size = total;
    VZ_DELETE(data, kMemTempJobAlloc);
}
struct VisibilityFilterData
{
    CullResults* results;
    bool typeHasCallbacks[kRendererTypeVisibleCount];
};

// A single job visits the sources in order, so it can append without locking and the output keeps
// the order of the index lists. A renderer may end up in both kinds of list.
void FilterVisibleRenderers(void* userData)
{
    VisibilityFilterData* data = static_cast<VisibilityFilterData*>(userData);
    CullResults& results = *data->results;
    for (int j = 0; j < kRendererSourceCount; ++j)
    {
        const VisibleIndexList& list = results.visibleIndices[j];
        const RendererSourceList& source = results.sources[j];
        for (int32_t k = 0; k < list.size; ++k)
        {
            const RendererEntry& entry = source.nodes[list.indices[k]];
            if (entry.renderer == nullptr)
                continue;
            if ((entry.packed & RendererEntry::kHandlesWillRenderObject) != 0)
                results.willRenderObjectRenderers.push_back(entry.renderer);
            const uint32_t type = entry.renderer->GetRendererType();
            // The type indexes both arrays, so values beyond the tracked range are dropped before
            // the lookup.
            if (type < static_cast<uint32_t>(kRendererTypeVisibleCount) && data->typeHasCallbacks[type])
                results.rendererTypeVisible[type].push_back(entry.renderer);
        }
    }
    VZ_DELETE(data, kMemTempJobAlloc);
}
} // namespace

void ScheduleVisibilityFilter(CullResults& results)
{
    VisibilityFilterData* data = VZ_NEW(VisibilityFilterData, kMemTempJobAlloc)();
    data->results = &results;
    // Decided when the filter is scheduled: callbacks registered later see this frame's next cull.
    for (int t = 0; t < kRendererTypeVisibleCount; ++t)
        data->typeHasCallbacks[t] = GetGlobalCallbacks().rendererTypeCallbacks[t].GetCount() != 0;
    // Emptied before the job exists, since the job only appends and would otherwise add to the
    // previous cull's renderers.
    results.willRenderObjectRenderers.clear();
    for (dynamic_array<BaseRenderer*>& list : results.rendererTypeVisible)
        list.clear();
    // Without a job system the culling blocks have also run in place, so the index lists are
    // already final and no fence is needed.
    if (!JobQueueIsCreated())
    {
        FilterVisibleRenderers(data);
        return;
    }
    // Must wait for the culling fence: the list sizes and the compacted indices are only valid
    // after CompleteList.
    ScheduleJobDepends(results.visibilityFilterFence, &FilterVisibleRenderers, data, results.rendererCullingFence);
}

int32_t ConfigureSceneCullingBlocks(BlockRange* ranges, int32_t count)
{
    // For example, 600 nodes with one worker give min(3, 4, 16) = 3 blocks.
    return ConfigureBlockRanges(ranges, count, kMinNodesPerJob);
}

int32_t CountNonEmptySourceLists(const RendererSourceList* sourceLists)
{
    int32_t count = 0;
    for (int i = 0; i < kRendererSourceCount; ++i)
        count += sourceLists[i].count != 0 ? 1 : 0;
    return count;
}

void ScheduleSceneCulling(JobFence& rendererCullingFence, CullResults& results, VisibleIndexList* visibleIndices)
{
    // Cleared first, so that a return without jobs leaves an empty fence and CullSceneForCamera
    // skips its wait.
    rendererCullingFence.Clear();
    if (CountNonEmptySourceLists(results.sources) == 0)
        return;
    // Without a job system (tools, early start-up) the blocks run here, in order.
    const bool runHere = !JobQueueIsCreated();
    std::unique_ptr<JobBatchDispatcher> batch(runHere ? nullptr : new JobBatchDispatcher());
    JobFence fences[kRendererSourceCount];
    int32_t scheduled = 0;
    for (int j = 0; j < kRendererSourceCount; ++j)
    {
        const RendererSourceList& source = results.sources[j];
        if (source.count == 0)
            continue;
        SceneCullingJobData* data = VZ_NEW(SceneCullingJobData, kMemTempJobAlloc)();
        data->parameters = &results.cullingParameters;
        data->lod = results.lodMasks;
        data->source = &source;
        data->sourceIndex = j;
        data->output = &visibleIndices[j];
        // Set here because a list that yields no blocks is skipped below and never reaches
        // CompleteList.
        data->output->size = 0;
        // Blocks write at the same positions they read, so the node count may not exceed the
        // capacity of the index list.
        const int32_t count = static_cast<int32_t>(std::min<uint64_t>(source.count, visibleIndices[j].capacity));
        data->blockCount = ConfigureSceneCullingBlocks(data->ranges, count);
        if (data->blockCount == 0)
        {
            VZ_DELETE(data, kMemTempJobAlloc);
            continue;
        }
        if (runHere)
        {
            for (int32_t b = 0; b < data->blockCount; ++b)
                CullBlock(data, static_cast<unsigned>(b));
            CompleteList(data);
            continue;
        }
        // From here the data belongs to the jobs, and CompleteList deletes it; it must not be
        // touched after this call.
        batch->ScheduleJobForEach(fences[scheduled], &CullBlock, data, data->blockCount, &CompleteList,
                                  results.auxiliaryFence);
        // Fences are packed by this counter rather than by source index, so skipped lists leave no
        // holes in the range combined below.
        ++scheduled;
    }
    if (runHere)
        return;
    batch->CombineFences(rendererCullingFence, fences, scheduled);
    batch->KickJobs();
}

void CullSceneForCamera(Camera& camera, const CullingSetup& setup, CullResults& results)
{
    const CameraServices& services = GetCameraServices();
    // Scheduled before the light work so that it can start as soon as the renderer jobs end.
    ScheduleVisibilityFilter(results);
    // Lights and probes cull while the renderer jobs run; then wait for the renderers.
    if (services.cullLightsAndProbes != nullptr)
        services.cullLightsAndProbes(camera, setup, results);
    if (!results.rendererCullingFence.IsEmpty())
        SyncFence(results.rendererCullingFence);
    if (CullingGroupList* groups = GetCullingGroupList())
    {
        // No occlusion data in this system; the groups' spheres are culled by the camera's planes.
        const CullingGroupContext context;
        UpdateCullingGroupsForCamera(*groups, results.cullingParameters, camera.GetInstanceID(), context, JobFence());
    }
    // The filter reads the renderers' type words, which the visibility messages below write.
    if (!results.visibilityFilterFence.IsEmpty())
        SyncFence(results.visibilityFilterFence);
    // Visibility messages first, then "OnWillRenderObject" once the post-cull lists are complete.
    if (RendererRegistry* registry = GetRendererRegistryPtr())
        registry->NotifyBecameVisible(results.visibleIndices[kSourceStaticOccluded].indices,
                                      results.visibleIndices[kSourceStaticOccluded].size,
                                      results.visibleIndices[kSourceSceneRenderers].indices,
                                      results.visibleIndices[kSourceSceneRenderers].size);
    if (!results.willRenderObjectRenderers.empty())
        SendOnWillRenderObject(results.willRenderObjectRenderers.data(), results.willRenderObjectRenderers.size());
    // Those scripts may have moved renderers: their bounds are refreshed before the nodes are built.
    if (services.updateRendererTransforms != nullptr)
        services.updateRendererTransforms();
}
