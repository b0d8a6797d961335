#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class GfxDevice;
class InstancingProperties;
struct DynamicBatchingNode;
struct JobFence;

// The loops that cut instanced work into draws the layout can hold. Filling the per-instance blocks and
// issuing the draw (with its "vuruz_BaseInstanceID" of first + 0.5) are the caller's: those need the
// property sheets and meshes of the render loops.
namespace Instancing
{
struct InstancedRun
{
    uint32_t firstInstance;
    uint32_t instanceCount;
};

// Schedules the job that writes instances [first, first + count) into the blocks; leaves its fence.
typedef void (*FillInstancesFunction)(void* userData, void* const* blocks, const uint32_t* sizes,
                                      uint32_t firstInstance, uint32_t instanceCount, JobFence& fence);
// Draws that many instances; bindCount is what the constant buffers were bound for.
typedef void (*DrawInstancesFunction)(void* userData, uint32_t firstInstance, uint32_t instanceCount,
                                      uint32_t bindCount);

struct InstancedDrawCallbacks
{
    FillInstancesFunction fill = nullptr;
    DrawInstancesFunction draw = nullptr;
    void* userData = nullptr;
};

// A run ends where the next node draws another mesh or sub-mesh, or at the layout's instance limit.
void CutNodeRuns(const DynamicBatchingNode* nodes, size_t count, uint32_t maxInstances,
                 dynamic_array<InstancedRun>& runs);

// Render-node batches: sets the world matrix (or only the winding when the layout reads the matrices
// per instance), then prepares, fills, uploads and draws each run. Answers the number of draws.
int32_t DrawInstancedNodes(GfxDevice& device, const InstancingProperties& layout, const DynamicBatchingNode* nodes,
                           size_t count, const InstancedDrawCallbacks& callbacks);

// One mesh drawn instanceCount times in steps of the layout's instance limit. Answers the number of draws.
int32_t DrawInstancedWithCallbacks(GfxDevice& device, const InstancingProperties& layout, uint32_t instanceCount,
                                   const InstancedDrawCallbacks& callbacks);
} // namespace Instancing
