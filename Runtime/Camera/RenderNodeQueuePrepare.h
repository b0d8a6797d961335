#pragma once
#include <cstdint>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

struct LightProbeContext;
struct RenderNodeAddRequest;
struct RenderNodePrepareHeader;

enum
{
    kRendererNodeTypeCount = 16,
    kVisibleListCount = kRendererSourceCount,
};

enum RenderNodePrepareFlags : uint32_t
{
    kRenderNodeAddObjectCallbacks = 1u << 0,
    kRenderNodeWantProbeData = 1u << 1,
    kRenderNodeCameraFlags = kRenderNodeAddObjectCallbacks | kRenderNodeWantProbeData,
};

// A renderer list position whose node the main thread must add.
struct DeferredRenderNode
{
    uint32_t listIndex;
    uint32_t position;
};

// The argument of every add function: one job's cursor over the visible lists and its node writer.
struct RenderNodeBuildContext
{
    RenderNodeBuildContext();

    RenderNode* nodes;
    uint32_t writeIndex;
    uint32_t listIndex;
    uint32_t position;
    PageAllocatorCursor pages;
    const int32_t* indices;
    uint32_t end; // positions below belong to this job
    uint32_t capacity;
    const AABB* sourceBounds;
    const RendererEntry* sourceEntries;
    uint64_t sourceCount;
    dynamic_array<DeferredRenderNode> deferred;
    RenderNodePrepareHeader* header;

    const RendererEntry& GetEntry() const { return sourceEntries[indices[position]]; }
    const AABB& GetBounds() const { return sourceBounds[indices[position]]; }
    // The type of the renderer at the current position.
    uint32_t GetRendererType() const;
    // The add request of the current entry: its LOD fade, the write position and the frame's pages.
    RenderNodeAddRequest MakeAddRequest();
    void DeferToMainThread();
};

typedef void (*RenderNodeAddFunction)(RenderNodeBuildContext& context);
typedef void* (*RenderNodeCreateUserData)();
typedef void (*RenderNodeDestroyUserData)(void* userData);

struct RendererNodeCallbacks
{
    RenderNodeAddFunction mainThreadAddNodes;
    RenderNodeAddFunction jobAddNodes;
    RenderNodeCreateUserData createUserData;
    RenderNodeDestroyUserData destroyUserData;
};

// Provider node requests: extra nodes appended after the renderers' by a rendering module.
class IRenderNodeRequest
{
public:
    virtual ~IRenderNodeRequest() = default;
    virtual uint32_t GetNodeCount() const = 0;
    // Appends nodes from currentCount; returns the new count.
    virtual uint32_t AddRenderNodes(RenderNodeQueue& queue, uint32_t currentCount, const LODOutput* lod,
                                    const LightProbeContext* lightProbeContext, PageAllocatorCursor& pages) = 0;
    // The cull results that list the object are done with it.
    virtual void Release() {}
};

struct RenderNodeRequests
{
    IRenderNodeRequest* const* requests;
    uint32_t count;
};

// Per-object render callbacks (the render manager's list), one kind 2 node each, after the renderers.
struct RenderNodeObjectCallbackSource
{
    // How many callbacks the current camera may add (an upper bound).
    uint32_t (*count)();
    // Writes at most `room` nodes from `first`; returns how many.
    uint32_t (*addNodes)(RenderNode* first, uint32_t room);
};
void SetRenderNodeObjectCallbackSource(const RenderNodeObjectCallbackSource& source);

// One per queue build, in per-frame temporary memory.
struct RenderNodePrepareHeader
{
    RenderNodeQueue* queue;
    uint32_t nodeCountAtPreparation;
    VisibleIndexList visibleLists[kVisibleListCount];
    RendererSourceList sources[kVisibleListCount];
    const LODOutput* lod;
    int32_t jobCount;
    RenderNodeBuildContext contexts[kMaxJobsPerParallelLoop];
    JobFence fence;
    BlockRange ranges[kMaxJobsPerParallelLoop];
    uint32_t flags;
    void* userData[kRendererNodeTypeCount];
    const LightProbeContext* lightProbeContext;
    uint32_t objectCallbackRoom;
};

// Rows in use: 1 mesh, 3 sprite, 5 trail, 6 line, 7 particle system, 9 sprite mask.
void RegisterRendererNodeCallbacks(uint32_t rendererType, RenderNodeAddFunction mainThreadAddNodes,
                                   RenderNodeAddFunction jobAddNodes, RenderNodeCreateUserData createUserData,
                                   RenderNodeDestroyUserData destroyUserData);
const RendererNodeCallbacks& GetRendererNodeCallbacks(uint32_t rendererType);

// Null when there is nothing to add. Otherwise the jobs are scheduled (after dependency) and the
// queue must not be read before FinishPrepareRenderNodes.
RenderNodePrepareHeader* PrepareRenderNodes(RenderNodeQueue& queue, const VisibleIndexList* visibleLists,
                                            const RendererSourceList* sources, const LODOutput* lod,
                                            uint32_t extraCount, uint32_t flags, const JobFence* dependency,
                                            const LightProbeContext* lightProbeContext = nullptr);
// Adds the deferred, provider and per-object nodes and frees the header; true when the node count
// differs from the one at preparation. Null gives false.
bool FinishPrepareRenderNodes(RenderNodePrepareHeader* header, const RenderNodeRequests& requests);
// Both halves with the results' lists and node requests; cameras pass kRenderNodeCameraFlags.
bool BuildRenderNodeQueue(const CullResults& results, uint32_t flags, RenderNodeQueue& queue,
                          const LightProbeContext* lightProbeContext = nullptr);
