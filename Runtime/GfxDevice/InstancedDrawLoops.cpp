/*
 * Splits instanced work into draws no larger than the layout's instance limit and takes each
 * through the same steps: prepare, fill, upload, draw. Render nodes are first cut into runs of one
 * mesh and sub-mesh, while a single mesh is simply stepped through. The block, id and size arrays
 * are allocated once per call and reused by its draws, and constant buffers are unbound after the
 * last one.
 */
#include "Runtime/GfxDevice/InstancedDrawLoops.h"
#include <algorithm>
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/InstancingProperties.h"
#include "Runtime/Jobs/JobFence.h"

namespace Instancing
{
namespace
{
enum
{
    // Built-in matrices 14 and 15 read per instance: the device's world matrix is not used.
    kPerInstanceWorldMatrixBits = (1u << 14) | (1u << 15),
    kTransformTypeMirrored = 4,
};

void DrawRun(GfxDevice& device, const InstancingProperties& layout, uint32_t first, uint32_t count,
             const InstancedDrawCallbacks& callbacks, dynamic_array<void*>& blocks, dynamic_array<int32_t>& ids,
             dynamic_array<uint32_t>& sizes)
{
    const uint32_t bindCount = layout.PrepareDraw(device, blocks.data(), ids.data(), sizes.data(), count);
    JobFence fence;
    if (callbacks.fill != nullptr)
        callbacks.fill(callbacks.userData, blocks.data(), sizes.data(), first, count, fence);
    // The fill may still be running as a job, so its fence goes along with the upload, and the
    // draw comes only after that.
    device.UploadInstanceBufferData(fence, blocks.data(), ids.data(), sizes.data(), layout.GetConstantBufferCount());
    fence.Clear();
    if (callbacks.draw != nullptr)
        callbacks.draw(callbacks.userData, first, count, bindCount);
}
} // namespace

void CutNodeRuns(const DynamicBatchingNode* nodes, size_t count, uint32_t maxInstances,
                 dynamic_array<InstancedRun>& runs)
{
    runs.clear();
    if (maxInstances == 0)
        return;
    size_t start = 0;
    // i runs up to count to close the last run, and the i == count test comes first so that
    // nodes[count] is not read. Meshes A, A, A, B with a limit of 2 give the runs (0, 2), (2, 1)
    // and (3, 1).
    for (size_t i = 1; i <= count; ++i)
    {
        const bool end = i == count || nodes[i].mesh != nodes[start].mesh ||
                         nodes[i].subMeshIndex != nodes[start].subMeshIndex || i - start == maxInstances;
        if (!end)
            continue;
        if (i > start)
            runs.push_back(InstancedRun{static_cast<uint32_t>(start), static_cast<uint32_t>(i - start)});
        start = i;
    }
}

int32_t DrawInstancedNodes(GfxDevice& device, const InstancingProperties& layout, const DynamicBatchingNode* nodes,
                           size_t count, const InstancedDrawCallbacks& callbacks)
{
    if (count == 0)
        return 0;
    // Runs are not cut by matrix or winding, so the first node's setting serves the whole batch
    // and the nodes passed in must agree on it.
    if ((layout.GetBuiltinMatrixMask() & kPerInstanceWorldMatrixBits) == 0)
        device.SetWorldMatrixAndType(nodes[0].worldMatrix, nodes[0].transformType);
    else
        device.SetBackfaceMode((nodes[0].transformType & kTransformTypeMirrored) != 0);

    dynamic_array<InstancedRun> runs(kMemTempAlloc);
    CutNodeRuns(nodes, count, layout.GetMaxInstances(), runs);
    const size_t bufferCount = static_cast<size_t>(layout.GetConstantBufferCount());
    // The extra element keeps the arrays non-empty for a layout without constant buffers.
    dynamic_array<void*> blocks(bufferCount + 1, nullptr, kMemTempAlloc);
    dynamic_array<int32_t> ids(bufferCount + 1, 0, kMemTempAlloc);
    dynamic_array<uint32_t> sizes(bufferCount + 1, 0u, kMemTempAlloc);
    for (const InstancedRun& run : runs)
        DrawRun(device, layout, run.firstInstance, run.instanceCount, callbacks, blocks, ids, sizes);
    if (layout.UsesConstantBuffers())
        device.SetInstanceConstantBuffers(nullptr, nullptr, 0, 0);
    return static_cast<int32_t>(runs.size());
}

int32_t DrawInstancedWithCallbacks(GfxDevice& device, const InstancingProperties& layout, uint32_t instanceCount,
                                   const InstancedDrawCallbacks& callbacks)
{
    const uint32_t step = layout.GetMaxInstances();
    // A step of 0 would never advance the loop below.
    if (step == 0)
        return 0;
    const size_t bufferCount = static_cast<size_t>(layout.GetConstantBufferCount());
    dynamic_array<void*> blocks(bufferCount + 1, nullptr, kMemTempAlloc);
    dynamic_array<int32_t> ids(bufferCount + 1, 0, kMemTempAlloc);
    dynamic_array<uint32_t> sizes(bufferCount + 1, 0u, kMemTempAlloc);
    int32_t draws = 0;
    // Stepping by the smaller of limit and remainder ends exactly on instanceCount and cannot
    // wrap. 1000 instances with a limit of 400 are drawn as 400, 400 and 200.
    for (uint32_t start = 0; start < instanceCount; start += std::min(step, instanceCount - start))
    {
        DrawRun(device, layout, start, std::min(instanceCount - start, step), callbacks, blocks, ids, sizes);
        ++draws;
    }
    if (layout.UsesConstantBuffers())
        device.SetInstanceConstantBuffers(nullptr, nullptr, 0, 0);
    return draws;
}
} // namespace Instancing
