/*
 * Rebuilds a canvas's batches through jobs that hand one heap-allocated CanvasBatchJobState from
 * step to step, each reading what the one before left in it. ScheduleCanvasBatchJobs first waits
 * for the previous rebuild, resets the batch data, then fills the state and queues the chain
 * ending in data.batchFence. The state keeps plain pointers to the records and the batch data, so
 * both must stay in place and unchanged until that fence is synced. Buffers and vertex work are
 * reached only through an optional hook table, whose presence also decides who frees the state.
 */
#include <algorithm>
#include <cstddef>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasRenderData.h"

// The rebuild of a canvas's batches as a chain of jobs: gather (one job per block of records),
// combine, sort, batch; the drawing side's vertex job follows the batch fence.

namespace
{
constexpr int32_t kRecordsPerGatherJob = 1024;
// Borrowed, not copied: the table must outlive its use here. It may be null, and so may each of
// its entries.
const CanvasGeometryHooks* s_Hooks = nullptr;

// Raw memory: no constructor runs, so elements must be written before they are read. A count of 0
// still allocates one element.
template <typename T> T* AllocateJobArray(uint32_t count)
{
    return static_cast<T*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(T) * std::max<uint32_t>(count, 1)));
}

void GatherCanvasInstructionsJob(void* userData, unsigned rangeIndex)
{
    CanvasBatchJobState& state = *static_cast<CanvasBatchJobState*>(userData);
    const BlockRange& range = state.ranges[rangeIndex];
    // Every record has kMaxInstructions slots of its own, so ranges never write to the same slot
    // and the jobs need no lock.
    CanvasInstruction* region = state.gathered + range.startIndex * CanvasRenderRecord::kMaxInstructions;
    const CanvasGatherSums sums = GatherCanvasInstructions(state.records + range.startIndex,
                                                           static_cast<uint32_t>(range.rangeSize), state.notWorldSpace != 0, region);
    state.rangeInstructions[rangeIndex] = sums.instructions;
    state.rangeVertices[rangeIndex] = sums.vertices;
    state.rangeIndices[rangeIndex] = sums.indices;
    state.rangeBounds[rangeIndex] = sums.bounds;
}

void CombineCanvasInstructionsJob(void* userData)
{
    CanvasBatchJobState& state = *static_cast<CanvasBatchJobState*>(userData);
    uint32_t total = 0;
    for (int32_t r = 0; r < state.rangeCount; ++r)
    {
        // Regions only move down, so an in-place move keeps what later ranges still hold.
        const CanvasInstruction* region = state.gathered + state.ranges[r].startIndex * CanvasRenderRecord::kMaxInstructions;
        if (region != state.gathered + total)
            std::copy(region, region + state.rangeInstructions[r], state.gathered + total);
        // A gather job numbers its instructions from its own range's start. If range 0 gave 900,
        // index 5 of range 1 becomes 905.
        if (total != 0)
            for (uint32_t i = total; i < total + state.rangeInstructions[r]; ++i)
                state.gathered[i].index += total;
        total += state.rangeInstructions[r];
        state.vertexCount += state.rangeVertices[r];
        state.indexCount += state.rangeIndices[r];
        // A range without vertices is left out, so its bounds cannot affect the canvas's, from
        // which the sort job derives its cell size.
        if (state.rangeVertices[r] != 0)
            EncapsulateMinMaxAABB(state.bounds, state.rangeBounds[r]);
    }
    state.instructionCount = total;
}

void SortCanvasInstructionsJob(void* userData)
{
    CanvasBatchJobState& state = *static_cast<CanvasBatchJobState*>(userData);
    // Needs the bounds of the whole canvas, hence a job after the combine step rather than part of
    // the gathering.
    const int32_t cellSize = GetCanvasBatchCellSize(state.bounds, state.bucket, state.canvasCellSize);
    state.order = AllocateJobArray<uint32_t>(state.instructionCount);
    OrderCanvasInstructions(state.gathered, state.instructionCount, state.order, cellSize);
}

void BuildCanvasBatchesJob(void* userData)
{
    CanvasBatchJobState* state = static_cast<CanvasBatchJobState*>(userData);
    state->copies = AllocateJobArray<CanvasVertexCopy>(state->instructionCount);
    state->meshReferences = AllocateJobArray<CanvasMeshReferences>(state->instructionCount);
    state->meshReferenceRuns = BuildCanvasBatches(*state->batchData, state->gathered, state->order, state->instructionCount,
                                                  state->copies, state->linearColorSpace != 0, state->meshReferences);
    // Nothing after batching reads these two. Nulling them matters because
    // ReleaseCanvasBatchJobState frees the same fields.
    VZ_FREE(kMemTempJobAlloc, state->order);
    state->order = nullptr;
    VZ_FREE(kMemTempJobAlloc, state->gathered);
    state->gathered = nullptr;
    // Must stay last: the state is gone after this call.
    if (state->releaseAfterBatching)
        ReleaseCanvasBatchJobState(state);
}
} // namespace

void SetCanvasGeometryHooks(const CanvasGeometryHooks* hooks)
{
    s_Hooks = hooks;
}

CanvasBatchData::CanvasBatchData() : batches(kMemRenderer), drawCalls(kMemRenderer) {}

CanvasBatchData::~CanvasBatchData()
{
    ClearCanvasBatchData(*this);
}

void ClearCanvasBatchData(CanvasBatchData& data)
{
    SyncFence(data.batchFence);
    // Walks the whole array, not just usedDrawCalls: scheduling resets that count but leaves the
    // calls, and any sheets they hold, in place.
    for (CanvasDrawCall& call : data.drawCalls)
        if (call.sheet != nullptr)
        {
            call.sheet->Release();
            call.sheet = nullptr;
        }
    // The geometry job is ended before the buffers are released below.
    if (s_Hooks != nullptr && s_Hooks->endGeometryJob != nullptr)
        s_Hooks->endGeometryJob(data);
    data.geometryFence = -1;
    if (s_Hooks != nullptr && s_Hooks->releaseBuffers != nullptr && data.geometryBuffers != nullptr)
        s_Hooks->releaseBuffers(data);
    data.batches.clear_dealloc();
    data.drawCalls.clear_dealloc();
    data.usedDrawCalls = 0;
    data.vertexChannelMask = 0;
    data.batchBounds = EmptyMinMaxAABB();
}

void ReleaseCanvasBatchJobState(CanvasBatchJobState* state)
{
    if (state == nullptr)
        return;
    // The runs the batch job noted as it wrote the orders: a walk over the orders themselves reads two
    // lines of each.
    if (state->copies != nullptr)
        for (uint32_t k = 0; k < state->meshReferenceRuns; ++k)
            state->meshReferences[k].mesh->Release(static_cast<int32_t>(state->meshReferences[k].count));
    VZ_FREE(kMemTempJobAlloc, state->meshReferences);
    VZ_FREE(kMemTempJobAlloc, state->copies);
    VZ_FREE(kMemTempJobAlloc, state->order);
    VZ_FREE(kMemTempJobAlloc, state->gathered);
    // Freed without a destructor call, so a member that owns something must be released above.
    VZ_FREE(kMemTempJobAlloc, state);
}

void ScheduleCanvasBatchJobs(CanvasBatchData& data, uint32_t recordCount, const CanvasRenderRecord* records,
                             uint32_t vertexTotal, uint32_t indexTotal, const CanvasBatchParameters& parameters)
{
    // The earlier chain writes to the same batch data, so it has to finish before anything is
    // reset.
    SyncFence(data.batchFence);
    InitializeUIShaderProperties();
    if (s_Hooks != nullptr && s_Hooks->endGeometryJob != nullptr)
        s_Hooks->endGeometryJob(data);
    data.geometryFence = -1;
    data.batches.clear();
    data.usedDrawCalls = 0;
    data.batchBounds = EmptyMinMaxAABB();
    data.vertexChannelMask = GetCanvasVertexChannelMask(parameters.additionalShaderChannels);
    if (s_Hooks != nullptr && s_Hooks->ensureBuffers != nullptr)
        s_Hooks->ensureBuffers(data, vertexTotal, indexTotal, parameters.additionalShaderChannels);
    // Everything is already reset here, so a canvas hidden by its groups, which passes 0 records,
    // ends up with no batches and no state to free.
    if (recordCount == 0 || vertexTotal == 0 || indexTotal == 0)
        return;

    CanvasBatchJobState* state = static_cast<CanvasBatchJobState*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(CanvasBatchJobState)));
    *state = CanvasBatchJobState();
    state->bounds = EmptyMinMaxAABB();
    // Sized for the worst case, every record filling all its slots; the combine job closes the
    // gaps.
    state->gathered = AllocateJobArray<CanvasInstruction>(recordCount * CanvasRenderRecord::kMaxInstructions);
    state->batchData = &data;
    state->records = records;
    state->recordCount = recordCount;
    state->notWorldSpace = parameters.notWorldSpace;
    state->linearColorSpace = GetActiveColorSpace() == 1 ? 1 : 0;
    const bool vertexJob = s_Hooks != nullptr && s_Hooks->scheduleVertexJob != nullptr;
    // With a vertex job the state must outlive batching, since the hook receives it and the copies
    // are still needed; without one the batch job frees it.
    state->releaseAfterBatching = vertexJob ? 0 : 1;
    state->bucket = parameters.bucket;
    state->canvasCellSize = parameters.canvasCellSize;
    state->rangeCount = ConfigureBlockRanges(state->ranges, static_cast<int32_t>(recordCount), kRecordsPerGatherJob);

    // Local fences suffice: each job depends on the one before, so waiting for batchFence covers
    // the whole chain.
    JobFence gathered, sorted;
    ScheduleJobForEach(gathered, GatherCanvasInstructionsJob, state, state->rangeCount, CombineCanvasInstructionsJob);
    ScheduleJobDepends(sorted, SortCanvasInstructionsJob, state, gathered);
    ScheduleJobDepends(data.batchFence, BuildCanvasBatchesJob, state, sorted);
    // Comes after batchFence is set, so that the hook can make its job depend on it.
    if (vertexJob)
        s_Hooks->scheduleVertexJob(data, state, parameters.additionalShaderChannels);
}
