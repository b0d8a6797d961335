#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

class GfxBuffer;
struct CanvasBatchData;

// The vertex and index buffers of one canvas rebuild, shared by the canvas and the batch renderers
// made from it. The count is main-thread only; the last release deletes both buffers.
struct CanvasGeometryBuffers
{
    MemLabelId label;
    int32_t referenceCount;
    GfxBuffer* vertexBuffer;
    GfxBuffer* indexBuffer;
};

void RetainCanvasGeometryBuffers(CanvasGeometryBuffers* buffers);
void ReleaseCanvasGeometryBuffers(CanvasGeometryBuffers* buffers);

// Sets the canvas's channel mask and gives it buffers for the counts: the ones it holds when nobody
// else does and they are large enough, else a new pair (none when both counts are 0).
void EnsureCanvasGeometryBuffers(CanvasBatchData& data, uint32_t vertexCount, uint32_t indexCount,
                                 int32_t additionalShaderChannels);

// Puts the canvas module's buffers and vertex job behind the batch jobs.
void InstallCanvasGeometryHooks();

struct DrawBuffersRange;
class GfxDevice;
class ShaderPropertySheet;

// One draw call of a canvas batch after its pass is applied: the sheet (when any), then the range
// from the canvas buffers in the layout of the channel mask for the pass's channels.
void DrawCanvasGeometryRange(GfxDevice& device, const CanvasGeometryBuffers& buffers, uint32_t channelMask,
                             uint32_t passChannels, const DrawBuffersRange& range, const ShaderPropertySheet* sheet);
