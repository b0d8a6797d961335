#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/Math/ColorRGBAf.h"

class GfxBuffer;
class GfxDevice;
class MeshBuffers;
class PageAllocatorCursor;
class SharedMeshData;
class SpriteRenderData;
class VertexData;
class VertexDeclaration;
struct SpriteRendererNodeHooks;

// The custom data of a sprite render node, carved from the queue's per-frame pages. It holds one
// reference on each shared record until the node is released.
struct SpriteNodeData
{
    MeshBuffers* buffers;
    SharedMeshData* mesh;
    ColorRGBAf color;
    uint8_t flipX;
    uint8_t flipY;
    // 0 none; else the mask-interaction stencil state, bound with reference 1.
    int32_t stencilIndex;
    // Replaces vertex stream 0 and makes the node draw through the device buffers.
    GfxBuffer* rendererVertexBuffer;
};

// Takes over the mesh reference and adds one on the render data's buffers. Null (the mesh reference
// given back) when the pages have no room left.
SpriteNodeData* CreateSpriteNodeData(PageAllocatorCursor& pages, const SpriteRenderData& data, SharedMeshData* mesh,
                                     const ColorRGBAf& color, bool flipX, bool flipY, int32_t stencilIndex,
                                     GfxBuffer* rendererVertexBuffer = nullptr);
void ReleaseSpriteNode(RenderNodeQueue& queue, uint32_t nodeIndex);
// Gives back a node's references on the render data's buffers and mesh and clears them.
void ReleaseSpriteNodeRecords(MeshBuffers*& buffers, SharedMeshData*& mesh);

// The node's draw: through the device buffers when it carries its own vertex buffer, else through
// the dynamic vertex buffer. The argument points at the applied pass's channel mask.
void DrawSpriteNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument);
void DrawSpriteNodeFromBuffers(GfxDevice& device, const RenderNode& node, uint32_t channelMask, int32_t subsetIndex);
void DrawSpriteNodeDynamic(GfxDevice& device, const RenderNode& node, uint32_t channelMask, int32_t subsetIndex);
// The batch callback; the argument is the render loop's DrawBatchRun. A run with an instancing layout
// is drawn instanced from the sprites' device buffers, colour and flip per instance.
void DrawSpriteNodeBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void* argument);

// What a draw through the device buffers binds: filled on the calling thread, so the job path can
// hand it to workers. False when the node cannot be drawn that way.
struct SpriteNodeBuffersDraw
{
    GfxBuffer* indexBuffer = nullptr;
    VertexStreamSource streams[4];
    int32_t streamCount = 0;
    VertexDeclaration* declaration = nullptr;
    DrawBuffersRange range;
};
bool PrepareSpriteNodeBuffersDraw(GfxDevice& device, const SpriteNodeData& data, uint32_t channelMask,
                                  SpriteNodeBuffersDraw& out);

// The single-stream layout of a dynamic-buffer draw: the mesh's channels (blend channels left out)
// in their formats, missing normal, tangent and colour the shader needs and texture coordinates 0
// (when the shader reads any) in default formats, other needed channels sharing the bytes of the
// channel before them. Returns the stride.
uint32_t BuildSpriteDynamicLayout(const VertexData& vertices, uint32_t channelMask, VertexChannelsInfo& layout);
// Copies count vertices into out with the layout, baking the device colour and the flips in.
void CopySpriteVertices(const VertexData& vertices, const VertexChannelsInfo& layout, uint32_t stride,
                        const ColorRGBAf& color, bool flipX, bool flipY, uint8_t* out);

// Dynamic batching of sprite nodes.
enum : uint32_t
{
    kSpriteBatchMaxNodeVertices = 300,
    kSpriteBatchMaxNodeAttributes = 900,
    kSpriteBatchMaxNodeIndices = 32000,
    kSpriteBatchMaxVertices = 65535,
    kSpriteBatchMaxIndices = 32000,
};
// The shader's channels plus every channel between the lowest and the highest requested among
// colour and texture coordinates 0-7.
uint32_t GetSpriteBatchChannelSet(uint32_t channelMask);
// Whether a node with this mesh may start (or be part of) a batch of c = channelCount channels.
bool CanSpriteNodeStartBatch(const SharedMeshData& mesh, uint32_t channelCount);
// Whether next may join a batch begun by first with the channel set.
bool CanSpriteNodesShareBatch(const SpriteNodeData& first, const SpriteNodeData& next, uint32_t channelSet);

// The hooks the sprite renderer's node builders use.
const SpriteRendererNodeHooks& GetSpriteRendererNodeDrawHooks();
