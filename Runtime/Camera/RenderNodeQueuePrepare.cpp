/*
 * Turns the visible renderer lists of a view into render nodes, in two halves with jobs in
 * between. PrepareRenderNodes sizes the node array for the largest possible result, splits the
 * list positions into ranges and runs one job per range; the jobs write from separate starts, and
 * compaction then closes the gaps. FinishPrepareRenderNodes waits, adds the deferred renderers,
 * the requested nodes and the object callback nodes in that order, and trims the array. The header
 * carries the state from one half to the other and is deleted by the second, so a header can be
 * finished once.
 */
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
// A lower bound handed to the job count calculation, so that a short list is not cut into tiny
// jobs.
constexpr int32_t kMinRenderersPerJob = 128;

RendererNodeCallbacks s_Callbacks[kRendererNodeTypeCount] = {};
RenderNodeObjectCallbackSource s_ObjectCallbacks = {};

// Positions the context on a run [position, end) of list i.
void EnterList(RenderNodeBuildContext& context, const RenderNodePrepareHeader& header, uint32_t list,
               uint32_t position, uint32_t end)
{
    // The source arrays change together with the list, because an index from one visible list
    // means nothing in the entries of another.
    context.listIndex = list;
    context.position = position;
    context.end = end;
    context.indices = header.visibleLists[list].indices;
    context.capacity = static_cast<uint32_t>(header.visibleLists[list].capacity);
    context.sourceBounds = header.sources[list].bounds;
    context.sourceEntries = header.sources[list].nodes;
    context.sourceCount = header.sources[list].count;
}

// An entry without a renderer counts as type 0, so it still has a callback row and the walk can go
// past it.
uint32_t TypeAt(const RenderNodeBuildContext& context)
{
    const BaseRenderer* renderer = context.GetEntry().renderer;
    return renderer != nullptr ? renderer->GetRendererType() : 0;
}

// An entry waiting for removal can still hold a renderer pointer, so the null test alone would let
// it through.
bool IsSkipped(const RendererEntry& entry)
{
    return entry.renderer == nullptr || (entry.packed & RendererEntry::kRemovalPending) != 0;
}

// Consumes one run of equal types. For types 1, 1, 3 it handles two positions and returns at the
// third, where the caller picks the function for type 3. No node is written, so writeIndex stays
// put and compaction later closes the unused slots.
void DefaultJobAddNodes(RenderNodeBuildContext& context)
{
    const uint32_t type = TypeAt(context);
    while (context.position < context.end && TypeAt(context) == type)
    {
        if (!IsSkipped(context.GetEntry()))
            context.DeferToMainThread();
        ++context.position;
    }
}

void DefaultMainThreadAddNodes(RenderNodeBuildContext& context)
{
    const uint32_t type = TypeAt(context);
    while (context.position < context.end && TypeAt(context) == type)
    {
        const RendererEntry& entry = context.GetEntry();
        if (IsSkipped(entry))
        {
            ++context.position;
            continue;
        }
        // Made before position moves on, since the request is built from the current entry.
        const RenderNodeAddRequest request = context.MakeAddRequest();
        ++context.position;
        const int32_t written = entry.renderer->AddAsRenderNode(*context.header->queue, request);
        // A result of -1 means the renderer added no node, so the next one gets the same slot.
        if (written != -1)
            context.writeIndex = static_cast<uint32_t>(written) + 1;
    }
}

RenderNodeAddFunction JobFunctionFor(uint32_t type)
{
    // The mask acts as a modulo because the row count, 16, is a power of two: type 17 would land
    // on row 1.
    const RendererNodeCallbacks& row = s_Callbacks[type & (kRendererNodeTypeCount - 1)];
    // A type that cannot add nodes on the main thread has all its renderers deferred to the generic add.
    return row.mainThreadAddNodes != nullptr && row.jobAddNodes != nullptr ? row.jobAddNodes : &DefaultJobAddNodes;
}

RenderNodeAddFunction MainThreadFunctionFor(uint32_t type)
{
    const RendererNodeCallbacks& row = s_Callbacks[type & (kRendererNodeTypeCount - 1)];
    return row.mainThreadAddNodes != nullptr ? row.mainThreadAddNodes : &DefaultMainThreadAddNodes;
}

// Treats the visible lists as one long sequence and handles the part inside this job's range. With
// lists of 100 and 200 entries and a range of 100 from 80, it visits positions 80 to 99 of the
// first list and 0 to 79 of the second. The cursor, write position and deferred list are those of
// contexts[jobIndex], which no other job uses.
void RenderNodePrepareJob(void* userData, unsigned jobIndex)
{
    RenderNodePrepareHeader& header = *static_cast<RenderNodePrepareHeader*>(userData);
    RenderNodeBuildContext& context = header.contexts[jobIndex];
    const uint32_t start = static_cast<uint32_t>(header.ranges[jobIndex].startIndex);
    const uint32_t stop = start + static_cast<uint32_t>(header.ranges[jobIndex].rangeSize);
    uint32_t listBase = 0;
    for (uint32_t list = 0; list < kVisibleListCount && listBase < stop; ++list)
    {
        const uint32_t size = static_cast<uint32_t>(header.visibleLists[list].size);
        if (size != 0 && listBase + size > start)
        {
            const uint32_t first = std::max(start, listBase) - listBase;
            const uint32_t end = std::min(size, stop - listBase);
            EnterList(context, header, list, first, end);
            while (context.position < context.end)
            {
                const uint32_t before = context.position;
                JobFunctionFor(TypeAt(context))(context);
                // An add function must advance; one that does not would spin forever.
                if (context.position == before)
                    ++context.position;
            }
        }
        listBase += size;
    }
}

// Runs after the jobs have ended. A job that skips or defers renderers leaves unused slots before
// the next range, and these are filled with nodes taken from later ranges, so node order is not
// kept. With ranges at 0 and 128 that hold 100 and 128 nodes, 28 nodes move into slots 100 to 127
// and the count becomes 228.
void CompactRenderNodes(void* userData)
{
    RenderNodePrepareHeader& header = *static_cast<RenderNodePrepareHeader*>(userData);
    RenderNode* nodes = header.queue->GetNodes();
    const int32_t jobs = header.jobCount;
    BlockRange written[kMaxJobsPerParallelLoop];
    for (int32_t j = 0; j < jobs; ++j)
    {
        written[j] = header.ranges[j];
        // writeIndex counts in the node array, so the ranges must include the node base by now.
        written[j].rangeSize = header.contexts[j].writeIndex - header.ranges[j].startIndex;
    }
    for (int32_t j = 0; j + 1 < jobs; ++j)
    {
        while (written[j].startIndex + written[j].rangeSize < written[j + 1].startIndex)
        {
            // A negative index means the later ranges have no node left to move.
            const int32_t from = PopLastBlockRangeElement(written, jobs, j);
            if (from < 0)
                break;
            nodes[written[j].startIndex + written[j].rangeSize] = nodes[from];
            ++written[j].rangeSize;
        }
    }
    header.queue->rendererNodeCount = static_cast<uint32_t>(GetCompactedBlockRangeEnd(written, jobs));
}
} // namespace

RenderNodeBuildContext::RenderNodeBuildContext()
    : nodes(nullptr), writeIndex(0), listIndex(0), position(0), indices(nullptr), end(0), capacity(0),
      sourceBounds(nullptr), sourceEntries(nullptr), sourceCount(0), deferred(kMemTempJobAlloc), header(nullptr)
{
}

uint32_t RenderNodeBuildContext::GetRendererType() const
{
    return TypeAt(*this);
}

// The fade stays 0 unless the entry has a LOD group and mask and the LOD output has masks for its
// data set. Missing fades are treated as a fade of 0 and still go through ComputeLODFade. The
// request points at this context's pages, so it must not outlive the context.
RenderNodeAddRequest RenderNodeBuildContext::MakeAddRequest()
{
    const RendererEntry& entry = GetEntry();
    const LODOutput* lod = header->lod;
    float lodFade = 0.0f;
    const uint32_t group = entry.GetLODGroupIndex();
    if (group != 0 && entry.lodMask != 0 && lod != nullptr && entry.lodDataSet < lod->dataSetCount &&
        lod->masks[entry.lodDataSet] != nullptr)
    {
        const float fade = lod->fades != nullptr && lod->fades[entry.lodDataSet] != nullptr
                               ? lod->fades[entry.lodDataSet][group]
                               : 0.0f;
        lodFade = ComputeLODFade(entry.lodMask, lod->masks[entry.lodDataSet][group], fade);
    }
    return RenderNodeAddRequest{lodFade, writeIndex, &pages, header->lightProbeContext};
}

// Keeps the list and position so that EnterList can bring a context back to the same entry on the
// main thread.
void RenderNodeBuildContext::DeferToMainThread()
{
    deferred.push_back(DeferredRenderNode{listIndex, position});
}

void SetRenderNodeObjectCallbackSource(const RenderNodeObjectCallbackSource& source)
{
    s_ObjectCallbacks = source;
}

void RegisterRendererNodeCallbacks(uint32_t rendererType, RenderNodeAddFunction mainThreadAddNodes,
                                   RenderNodeAddFunction jobAddNodes, RenderNodeCreateUserData createUserData,
                                   RenderNodeDestroyUserData destroyUserData)
{
    // Refused here because the masked lookups would wrap such a type onto another type's row.
    if (rendererType >= kRendererNodeTypeCount)
        return;
    s_Callbacks[rendererType] = RendererNodeCallbacks{mainThreadAddNodes, jobAddNodes, createUserData, destroyUserData};
}

const RendererNodeCallbacks& GetRendererNodeCallbacks(uint32_t rendererType)
{
    return s_Callbacks[rendererType & (kRendererNodeTypeCount - 1)];
}

RenderNodePrepareHeader* PrepareRenderNodes(RenderNodeQueue& queue, const VisibleIndexList* visibleLists,
                                            const RendererSourceList* sources, const LODOutput* lod,
                                            uint32_t extraCount, uint32_t flags, const JobFence* dependency,
                                            const LightProbeContext* lightProbeContext)
{
    uint32_t visibleCount = 0;
    for (int i = 0; i < kVisibleListCount; ++i)
        visibleCount += static_cast<uint32_t>(std::max(visibleLists[i].size, 0));
    if (visibleCount == 0 && extraCount == 0)
        return nullptr;

    RenderNodePrepareHeader* header = VZ_NEW(RenderNodePrepareHeader, kMemTempJobAlloc)();
    header->queue = &queue;
    // The descriptors are copied, but data they point to is not. That data, lod and
    // lightProbeContext must stay alive until the finish.
    std::memcpy(header->visibleLists, visibleLists, sizeof(header->visibleLists));
    std::memcpy(header->sources, sources, sizeof(header->sources));
    header->lod = lod;
    header->flags = flags;
    header->lightProbeContext = lightProbeContext;
    // Created before a job starts, so add functions can reach it through the header. Rows should
    // not be registered anew before the finish, or the data would go to a destroy function that
    // does not match.
    for (uint32_t t = 0; t < kRendererNodeTypeCount; ++t)
        header->userData[t] = s_Callbacks[t].createUserData != nullptr ? s_Callbacks[t].createUserData() : nullptr;

    header->objectCallbackRoom =
        (flags & kRenderNodeAddObjectCallbacks) != 0 && s_ObjectCallbacks.count != nullptr ? s_ObjectCallbacks.count()
                                                                                              : 0;
    // Must come before node pointers are handed out, as growing the array later could move it
    // under running jobs. With 5 nodes present, 300 visible renderers, 4 extra nodes and room for
    // 2 callbacks, the array gets 311 slots.
    queue.ResizeNodes(queue.rendererNodeCount + visibleCount + extraCount + header->objectCallbackRoom);
    header->nodeCountAtPreparation = queue.rendererNodeCount;
    header->jobCount = 0;
    if (visibleCount > 0)
    {
        const int32_t jobs = CalculateJobCountWithMinIndicesPerJob(static_cast<int32_t>(visibleCount),
                                                                   kMinRenderersPerJob);
        header->jobCount = ConfigureBlockRangesForJobCount(header->ranges, static_cast<int32_t>(visibleCount), jobs);
    }
    // Jobs write after the nodes already in the queue.
    const uint32_t base = queue.rendererNodeCount;
    for (int32_t j = 0; j < header->jobCount; ++j)
    {
        // Ranges move to node positions just long enough to give the contexts their write start:
        // with 5 nodes present, a range at 128 writes from 133. The base comes off again before a
        // job uses the range as list positions.
        header->ranges[j].startIndex += base;
        RenderNodeBuildContext& context = header->contexts[j];
        context.nodes = queue.GetNodes();
        context.writeIndex = static_cast<uint32_t>(header->ranges[j].startIndex);
        context.pages.Begin(queue.GetPages());
        context.header = header;
    }
    if (header->jobCount == 0)
    {
        // No job will run, but the finish still passes the pages of the first context to the
        // requests, so that context has to be set up.
        header->contexts[0].nodes = queue.GetNodes();
        header->contexts[0].pages.Begin(queue.GetPages());
        header->contexts[0].header = header;
        return header;
    }
    // Ranges count positions in the lists; the job reads them without the node base.
    if (!JobQueueIsCreated())
    {
        // Without a job queue the ranges run here one after another. The base is taken off for the
        // job and put back for the compaction that follows.
        for (int32_t j = 0; j < header->jobCount; ++j)
        {
            header->ranges[j].startIndex -= base;
            RenderNodePrepareJob(header, static_cast<unsigned>(j));
            header->ranges[j].startIndex += base;
        }
        CompactRenderNodes(header);
        return header;
    }
    for (int32_t j = 0; j < header->jobCount; ++j)
        header->ranges[j].startIndex -= base;
    // Called when the jobs are complete. It puts the node base back first, since compaction works
    // in node positions, and takes it from the header because the locals of the scheduling call
    // may be gone by then.
    struct Rebase
    {
        static void Complete(void* userData)
        {
            RenderNodePrepareHeader& h = *static_cast<RenderNodePrepareHeader*>(userData);
            const uint64_t nodeBase = h.nodeCountAtPreparation;
            for (int32_t j = 0; j < h.jobCount; ++j)
                h.ranges[j].startIndex += nodeBase;
            CompactRenderNodes(userData);
        }
    };
    if (dependency != nullptr && !dependency->IsEmpty())
        ScheduleJobForEachDepends(header->fence, &RenderNodePrepareJob, header, header->jobCount, *dependency,
                                  &Rebase::Complete);
    else
        ScheduleJobForEach(header->fence, &RenderNodePrepareJob, header, header->jobCount, &Rebase::Complete);
    return header;
}

bool FinishPrepareRenderNodes(RenderNodePrepareHeader* header, const RenderNodeRequests& requests)
{
    if (header == nullptr)
        return false;
    // Until this returns, the node array and the deferred lists belong to the jobs.
    if (!header->fence.IsEmpty())
        SyncFence(header->fence);
    RenderNodeQueue& queue = *header->queue;
    if (header->jobCount == 0)
        queue.rendererNodeCount = header->nodeCountAtPreparation;

    // Deferred renderers, in job order and then in the order each job met them.
    RenderNodeBuildContext& first = header->contexts[0];
    uint32_t writeIndex = queue.rendererNodeCount;
    for (int32_t j = 0; j < std::max(header->jobCount, 1); ++j)
    {
        RenderNodeBuildContext& context = header->contexts[j];
        for (const DeferredRenderNode& deferred : context.deferred)
        {
            // The write position is handed from one context to the next, so deferred nodes follow
            // the compacted ones without gaps. A range of one position stops the run loops after
            // this renderer. Its slot exists because deferred renderers were counted as visible
            // when the array was sized.
            context.writeIndex = writeIndex;
            EnterList(context, *header, deferred.listIndex, deferred.position, deferred.position + 1);
            MainThreadFunctionFor(TypeAt(context))(context);
            writeIndex = context.writeIndex;
        }
    }
    queue.rendererNodeCount = writeIndex;

    for (uint32_t r = 0; r < requests.count; ++r)
    {
        IRenderNodeRequest* request = requests.requests[r];
        if (request == nullptr)
            continue;
        const LightProbeContext* probes =
            (header->flags & kRenderNodeWantProbeData) != 0 ? header->lightProbeContext : nullptr;
        // A request may not add more than it announced: the node array was sized by it.
        const uint32_t count = request->AddRenderNodes(queue, queue.rendererNodeCount, header->lod, probes, first.pages);
        // The cap keeps the count inside the array, which also stops the unsigned room calculation
        // below from wrapping.
        queue.rendererNodeCount = std::min(count, queue.GetNodeCount());
    }

    queue.extraNodeCount = 0;
    if (header->objectCallbackRoom != 0 && s_ObjectCallbacks.addNodes != nullptr)
    {
        const uint32_t room = std::min(header->objectCallbackRoom, queue.GetNodeCount() - queue.rendererNodeCount);
        queue.extraNodeCount = s_ObjectCallbacks.addNodes(queue.GetNodes() + queue.rendererNodeCount, room);
    }

    // Drops the slots that were reserved but not used. Callback nodes start right behind the
    // renderer nodes, so trimming the end is enough.
    queue.ResizeNodes(queue.rendererNodeCount + queue.extraNodeCount);
    // A row with a destroy function but no create function gets null here, so its destroy function
    // has to accept that.
    for (uint32_t t = 0; t < kRendererNodeTypeCount; ++t)
        if (s_Callbacks[t].destroyUserData != nullptr)
            s_Callbacks[t].destroyUserData(header->userData[t]);
    const bool changed = queue.rendererNodeCount + queue.extraNodeCount != header->nodeCountAtPreparation;
    VZ_DELETE(header, kMemTempJobAlloc);
    return changed;
}

bool BuildRenderNodeQueue(const CullResults& results, uint32_t flags, RenderNodeQueue& queue,
                          const LightProbeContext* lightProbeContext)
{
    const RenderNodeRequests requests = {results.customCullData.data(),
                                         static_cast<uint32_t>(results.customCullData.size())};
    uint32_t extraCount = 0;
    // Null requests are passed over here just as in the finish, so the announced total covers the
    // same requests that later add nodes.
    for (uint32_t r = 0; r < requests.count; ++r)
        if (requests.requests[r] != nullptr)
            extraCount += requests.requests[r]->GetNodeCount();
    // A null header needs no test here, because the finish turns it into false.
    RenderNodePrepareHeader* header =
        PrepareRenderNodes(queue, results.visibleIndices, results.sources, results.lodMasks, extraCount, flags, nullptr,
                           lightProbeContext);
    return FinishPrepareRenderNodes(header, requests);
}
