/*
 * Draws sprite render nodes, one at a time, as CPU-built batches or as instances, and manages the
 * references their custom data holds. A static initialiser hands the create, draw, batch and
 * release functions to the sprite renderer, which reaches them through that table. A node without
 * its own vertex buffer is copied into dynamic vertices with tint and flip baked in, so the shader
 * values for both must then be neutral. A node with its own buffer, or an instanced one, keeps its
 * vertices unchanged and gets tint and flip through shader values. Nodes without custom data are
 * skipped on all these paths.
 */
#include "Runtime/Graphics/SpriteRendererNodeDraw.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/InstancedBatchDraw.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DynamicBatchMeshData.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/SpriteRenderData.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/SpriteUtility.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
constexpr uint32_t kColorBit = 1u << kShaderChannelColor;
constexpr uint32_t kTexCoord0Bit = 1u << kShaderChannelTexCoord0;
// Colour and texture coordinates 0-7.
constexpr uint32_t kColorAndTexCoordsMask = 0x1FFu << kShaderChannelColor;
constexpr uint32_t kTexCoordsMask = 0xFFu << kShaderChannelTexCoord0;
// Channels that get storage of their own and a default value when a shader asks for them and the
// mesh lacks them.
constexpr uint32_t kDefaultableMask =
    (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent) | (1u << kShaderChannelColor);

const SpriteNodeData* NodeDataOf(const RenderNode& node)
{
    return static_cast<const SpriteNodeData*>(node.customData);
}

// The argument, when present, points to an int32_t channel mask. A null argument or a negative
// mask falls back to the channels the mesh has, without the skinning ones.
uint32_t ChannelMaskOf(const void* argument, const SpriteNodeData& data)
{
    if (argument != nullptr)
    {
        const int32_t mask = *static_cast<const int32_t*>(argument);
        if (mask >= 0)
            return static_cast<uint32_t>(mask);
    }
    return data.mesh->vertexData.GetChannelMask() & ~kSkinChannelsMask;
}

uint32_t CountBits(uint32_t v)
{
    uint32_t n = 0;
    // Each round clears the lowest set bit, so the loop runs once per set bit: 1011 becomes 1010,
    // 1000, then 0, which gives 3.
    for (; v != 0; v &= v - 1)
        ++n;
    return n;
}

void SetSpriteDrawProperties(GfxDevice& device, const Vector4f& color, const Vector4f& flip)
{
    static const FastPropertyName kRendererColor("_RendererColor");
    static const FastPropertyName kFlip("_Flip");
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemTempAlloc);
    sheet->ReserveProperties(2);
    sheet->SetVector(kRendererColor, color, 0);
    sheet->SetVector(kFlip, flip, 0);
    // The device takes a copy of the values, so the temporary sheet can be released straight
    // afterwards.
    device.SetShaderPropertiesCopied(*sheet);
    sheet->Release();
}

void SetNeutralSpriteDrawProperties(GfxDevice& device)
{
    // White and a flip of (1, 1) leave a vertex unchanged when multiplied in, which is what
    // vertices with baked-in tint and flip need.
    SetSpriteDrawProperties(device, Vector4f(1, 1, 1, 1), Vector4f(1, 1, 0, 0));
}

// The colour a sprite is drawn with: the device colour, as bytes scaled to 0-1.
Vector4f DeviceSpriteColor(const SpriteNodeData& data)
{
    const ColorRGBA32 c = ConvertSpriteColor(data.color);
    return Vector4f(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

Vector4f SpriteFlip(const SpriteNodeData& data)
{
    // The factors are multipliers for x and y: a sprite flipped only in x gives (-1, 1, 0, 0).
    return Vector4f(data.flipX != 0 ? -1.0f : 1.0f, data.flipY != 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
}

// Callers bind this after SelectSurfaceAndApply. Index 0, or a state that does not exist yet,
// leaves the current stencil state in place.
void BindStencil(GfxDevice& device, int32_t stencilIndex)
{
    if (stencilIndex == 0)
        return;
    if (DeviceStencilState* state = GetSpriteMaskInteractionStencilState(stencilIndex))
        device.SetStencilState(state, 1);
}

// The index range the sprite's single submesh draws: a quad submesh draws its triangle-list form.
bool GetSubMeshIndexRange(const SharedMeshData& mesh, GfxPrimitiveType& topology, uint32_t& firstByte,
                          uint32_t& indexCount)
{
    // Only 16-bit indices are handled, and only the first submesh is looked at; otherwise the
    // outputs stay as the caller set them.
    if (mesh.subMeshes.empty() || mesh.indexFormat != kIndexFormat16)
        return false;
    const SubMesh& sub = mesh.subMeshes[0];
    topology = static_cast<GfxPrimitiveType>(sub.topology);
    firstByte = sub.firstByte;
    indexCount = sub.indexCount;
    if (sub.topology == kPrimitiveQuads)
    {
        topology = kPrimitiveTriangles;
        firstByte = sub.triangulatedFirstByte;
        indexCount = sub.triangulatedIndexCount;
    }
    return true;
}

// The submesh's 16-bit indices, checked against the buffer and the vertex count (a corrupt mesh must
// not make the copies read or the device draw outside the data). Null when they do not fit.
const uint16_t* CheckedIndices(const SharedMeshData& mesh, GfxPrimitiveType& topology, uint32_t& indexCount)
{
    uint32_t firstByte = 0;
    // An odd byte offset would make the 16-bit reads below misaligned.
    if (!GetSubMeshIndexRange(mesh, topology, firstByte, indexCount) || indexCount == 0 || (firstByte & 1u) != 0)
        return nullptr;
    // The sum is done in 64 bits so that large values cannot wrap round and pass. With firstByte
    // 12 and 6 indices the buffer must hold at least 24 bytes.
    if (uint64_t(firstByte) + uint64_t(indexCount) * 2u > mesh.indexBuffer.size())
        return nullptr;
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(mesh.indexBuffer.data() + firstByte);
    const uint32_t vertexCount = mesh.vertexData.GetVertexCount();
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return nullptr;
    return indices;
}

uint8_t MultiplyUNorm8(uint8_t a, uint8_t b)
{
    // Adding 127 before the division rounds to the nearest value. 255 times 128 gives 32767 / 255
    // = 128, so full white leaves the other factor as it was, and 128 times 128 gives 64.
    return static_cast<uint8_t>((uint32_t(a) * b + 127u) / 255u);
}

// Writes only the components that are not zero and relies on CopySpriteVertices having cleared the
// vertex. The results are (0, 0, -1) for a normal and (1, 0, 0, -1) for a tangent; formats other
// than float stay zero.
void WriteDefault(uint8_t* dst, const ChannelInfo& info, int channel)
{
    if (info.format != kVertexFormatFloat)
        return;
    float* f = reinterpret_cast<float*>(dst);
    const uint32_t dim = info.dimension & 15u;
    // Sprites face the camera down -z.
    if (channel == kShaderChannelNormal && dim >= 3)
        f[2] = -1.0f;
    else if (channel == kShaderChannelTangent && dim >= 4)
        f[0] = 1.0f, f[3] = -1.0f;
}

// Copies the nodes of one batch through the device's batching; false when the device cannot batch.
bool DrawBatchThroughDevice(GfxDevice& device, const RenderNodeQueue& queue, const RenderNodeSubset* subsets,
                            uint32_t count, uint32_t channelSet)
{
    // The first node's formats decide the layout for the whole batch. This holds because
    // CanSpriteNodesShareBatch has already compared the other members with it.
    const SpriteNodeData& first = *NodeDataOf(queue.GetNode(subsets[0].nodeIndex));
    const VertexData& firstVertices = first.mesh->vertexData;
    VertexChannelFormats formats;
    firstVertices.GetChannelFormats(formats);
    const uint32_t present = firstVertices.GetChannelMask() & channelSet;
    VertexChannelsInfo layout;
    // Channels in the set that the meshes lack still get room in the vertex, so the layout covers
    // the whole set; CopySpriteVertices fills them with defaults.
    const uint32_t stride = BuildVertexChannelLayoutMixed(layout.channels, formats, present, channelSet & ~present, 0);
    // All refusals come before BeginDynamicBatching, so on false nothing has been drawn and the
    // caller can draw the nodes singly.
    if (stride == 0 || !DynamicBatching::CanBatchLayout(layout) || device.GetDynamicVBO() == nullptr)
        return false;

    uint32_t totalVertices = 0, totalIndices = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const SharedMeshData& mesh = *NodeDataOf(queue.GetNode(subsets[i].nodeIndex))->mesh;
        totalVertices += mesh.vertexData.GetVertexCount();
        // Reading the first submesh directly relies on CanSpriteNodeStartBatch, which accepts only
        // meshes with exactly one submesh, made of triangles.
        totalIndices += mesh.subMeshes[0].indexCount;
    }
    device.BeginDynamicBatching(channelSet, stride, totalVertices, totalIndices, kPrimitiveTriangles);
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    for (uint32_t i = 0; i < count; ++i)
    {
        const RenderNode& node = queue.GetNode(subsets[i].nodeIndex);
        const SpriteNodeData& data = *NodeDataOf(node);
        const SharedMeshData& mesh = *data.mesh;
        GfxPrimitiveType topology = kPrimitiveTriangles;
        uint32_t indexCount = 0;
        const uint16_t* indices = CheckedIndices(mesh, topology, indexCount);
        // A mesh with unusable indices is left out, though the totals above counted it; they are
        // an upper bound on what is added.
        if (indices == nullptr)
            continue;
        const uint32_t vertexCount = mesh.vertexData.GetVertexCount();
        // One scratch buffer serves all meshes and is overwritten on the next round, so its
        // contents count only during the DynamicBatchMesh call. It needs no clearing here because
        // CopySpriteVertices zeroes it.
        scratch.resize_uninitialized(size_t(vertexCount) * stride);
        CopySpriteVertices(mesh.vertexData, layout, stride, data.color, data.flipX != 0, data.flipY != 0,
                           scratch.data());
        DynamicBatchMeshData batchMesh;
        batchMesh.vertices = scratch.data();
        batchMesh.vertexStride = stride;
        batchMesh.vertexCount = vertexCount;
        batchMesh.channels = layout;
        batchMesh.indices = indices;
        batchMesh.indexCount = indexCount;
        // The vertices are still in the sprite's local space; the node's world matrix goes along
        // with each mesh, as the batch has no common one.
        device.DynamicBatchMesh(batchMesh, node.worldMatrix, 0, vertexCount, 0, indexCount);
    }
    device.EndDynamicBatching();
    return true;
}

void DrawAlone(GfxDevice& device, const RenderNodeQueue& queue, const RenderNodeSubset& subset, uint32_t channelMask)
{
    const RenderNode& node = queue.GetNode(subset.nodeIndex);
    // DrawSpriteNode does not set the world matrix itself, so it has to be set before the call.
    device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
    // The mask is passed by address in the form ChannelMaskOf reads, so a lone node uses the same
    // channels as the rest of the run.
    int32_t mask = static_cast<int32_t>(channelMask);
    DrawSpriteNode(queue, subset.nodeIndex, subset.subsetIndex, &mask);
}

struct SpriteInstancedDraw
{
    GfxDevice* device;
    uint32_t channelMask;
};

// Instances share a draw only when they share the device buffers.
const void* SpriteMeshKey(void*, const RenderNode& node)
{
    const SpriteNodeData* data = NodeDataOf(node);
    return data != nullptr ? static_cast<const void*>(data->buffers) : nullptr;
}

// Colour and flip live in the node data, not in a sheet.
bool SpriteBuiltinValue(void*, const RenderNode& node, uint8_t builtin, float* out)
{
    const SpriteNodeData* data = NodeDataOf(node);
    if (data == nullptr)
        return false;
    Vector4f value;
    if (builtin == kInstancingBuiltinSpriteColor)
        value = DeviceSpriteColor(*data);
    else if (builtin == kInstancingBuiltinSpriteFlip)
        value = SpriteFlip(*data);
    else
        return false;
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
    out[3] = value.w;
    return true;
}

void DrawSpriteInstances(void* userData, const RenderNodeQueue& queue, const RenderNodeSubset& first,
                         uint32_t firstInstance, uint32_t instanceCount, uint32_t)
{
    const SpriteInstancedDraw& draw = *static_cast<const SpriteInstancedDraw*>(userData);
    GfxDevice& device = *draw.device;
    const RenderNode& node = queue.GetNode(first.nodeIndex);
    const SpriteNodeData* data = NodeDataOf(node);
    SpriteNodeBuffersDraw buffers;
    // Buffers, topology and index range come from the first node and serve all instances, which is
    // sound because SpriteMeshKey groups nodes by their device buffers.
    if (data == nullptr || !PrepareSpriteNodeBuffersDraw(device, *data, draw.channelMask, buffers))
        return;
    SelectSurfaceAndApply(device, node, first.subsetIndex);
    // Each instance reads its own colour and flip; the shared values stay neutral.
    static const FastPropertyName kBaseInstance("vuruz_BaseInstanceID");
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemTempAlloc);
    sheet->ReserveProperties(3);
    sheet->SetVector(FastPropertyName("_RendererColor"), Vector4f(1, 1, 1, 1), 0);
    sheet->SetVector(FastPropertyName("_Flip"), Vector4f(1, 1, 0, 0), 0);
    // The index travels as a float, and the half keeps it away from the edge between two integers:
    // instance 7 is sent as 7.5, so dropping the fraction still gives 7 after a small rounding
    // error.
    sheet->SetFloat(kBaseInstance, 0, static_cast<float>(firstInstance) + 0.5f);
    device.SetShaderPropertiesCopied(*sheet);
    sheet->Release();
    BindStencil(device, data->stencilIndex);
    // The prepared range describes a single sprite; the count turns it into a draw of all the
    // instances.
    buffers.range.instanceCount = instanceCount;
    device.DrawBuffers(buffers.indexBuffer, buffers.range.topology, buffers.streams, buffers.streamCount,
                       &buffers.range, 1, buffers.declaration);
}

// An instanced run, cut where the stencil state changes (it is bound once per draw); nodes without
// data are left out.
void DrawSpriteRunInstanced(GfxDevice& device, const RenderNodeQueue& queue, const RenderNodeSubset* subsets,
                            uint32_t count, const DrawBatchRun& run, uint32_t channelMask)
{
    SpriteInstancedDraw draw = {&device, channelMask};
    InstancedBatchCallbacks callbacks;
    callbacks.drawInstances = &DrawSpriteInstances;
    callbacks.meshKey = &SpriteMeshKey;
    callbacks.builtinValue = &SpriteBuiltinValue;
    // The callbacks get a pointer to this local, so it must stay alive until the last
    // DrawInstancedBatchRun call below returns.
    callbacks.userData = &draw;
    uint32_t i = 0;
    while (i < count)
    {
        const SpriteNodeData* data = NodeDataOf(queue.GetNode(subsets[i].nodeIndex));
        if (data == nullptr)
        {
            ++i;
            continue;
        }
        uint32_t end = i + 1;
        while (end < count)
        {
            const SpriteNodeData* next = NodeDataOf(queue.GetNode(subsets[end].nodeIndex));
            // A node without data also ends the part; the outer loop then steps over it.
            if (next == nullptr || next->stencilIndex != data->stencilIndex)
                break;
            ++end;
        }
        DrawBatchRun part = run;
        part.subsets = subsets + i;
        part.count = end - i;
        // The instance vectors are laid out per subset of the whole run, so a part must start at
        // its own share. A part that begins at subset 3 with 4 vectors per draw starts 12 vectors
        // in.
        if (part.instanceVectors != nullptr)
            part.instanceVectors += static_cast<size_t>(i) * part.vectorsPerDraw;
        DrawInstancedBatchRun(device, queue, part.subsets, part.count, part, callbacks);
        i = end;
    }
}

void* CreateNodeDataHook(PageAllocatorCursor& pages, const SpriteRenderData& data, SharedMeshData* mesh,
                         const ColorRGBAf& color, bool flipX, bool flipY, int32_t stencilIndex)
{
    return CreateSpriteNodeData(pages, data, mesh, color, flipX, flipY, stencilIndex);
}

// The table holds only function addresses, so it is filled before any run-time initialiser runs
// and is ready for the registration below.
const SpriteRendererNodeHooks kNodeDrawHooks = {&CreateNodeDataHook, &DrawSpriteNode, &DrawSpriteNodeBatch,
                                                &ReleaseSpriteNode};
// The comma expression exists for its side effect: initialising this flag registers the hooks
// without an explicit call.
const bool s_SpriteRendererNodeDrawsSet = (SetSpriteRendererNodeHooks(kNodeDrawHooks), true);
} // namespace

SpriteNodeData* CreateSpriteNodeData(PageAllocatorCursor& pages, const SpriteRenderData& data, SharedMeshData* mesh,
                                     const ColorRGBAf& color, bool flipX, bool flipY, int32_t stencilIndex,
                                     GfxBuffer* rendererVertexBuffer)
{
    SpriteNodeData* node = static_cast<SpriteNodeData*>(pages.Allocate(sizeof(SpriteNodeData)));
    // The function owns the mesh reference from the moment it is called, so it must give it up on
    // failure too; the caller never releases it.
    if (node == nullptr)
    {
        mesh->Release();
        return nullptr;
    }
    // This takes a reference that ReleaseSpriteNode gives back later. The memory comes raw from
    // the page allocator, with no constructor run, so a field added to the node data has to be set
    // here as well.
    node->buffers = data.AcquireMeshBuffers();
    node->mesh = mesh;
    node->color = color;
    node->flipX = flipX ? 1 : 0;
    node->flipY = flipY ? 1 : 0;
    node->stencilIndex = stencilIndex;
    // This pointer is only borrowed: ReleaseSpriteNode does not release it, so its owner must keep
    // the buffer alive while the node can be drawn.
    node->rendererVertexBuffer = rendererVertexBuffer;
    return node;
}

// Drops the node's two references but does not free the data block, which came from the page
// allocator. Clearing customData makes a second call harmless and makes the draw functions skip
// the node.
void ReleaseSpriteNode(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    RenderNode& node = queue.GetNodes()[nodeIndex];
    SpriteNodeData* data = static_cast<SpriteNodeData*>(node.customData);
    if (data == nullptr)
        return;
    ReleaseSpriteNodeRecords(data->buffers, data->mesh);
    node.customData = nullptr;
}

// Takes the pointers by reference so that they can be nulled after the release; either one may
// already be null.
void ReleaseSpriteNodeRecords(MeshBuffers*& buffers, SharedMeshData*& mesh)
{
    if (buffers != nullptr)
        buffers->Release();
    if (mesh != nullptr)
        mesh->Release();
    buffers = nullptr;
    mesh = nullptr;
}

// Gathers the streams, declaration and index range for a draw from device buffers, shared by the
// single and the instanced path. It needs data.buffers and data.mesh to be set. Both false returns
// come before out is filled, so a failed call leaves it at its default values.
bool PrepareSpriteNodeBuffersDraw(GfxDevice& device, const SpriteNodeData& data, uint32_t channelMask,
                                  SpriteNodeBuffersDraw& out)
{
    out = SpriteNodeBuffersDraw();
    const MeshBuffers& buffers = *data.buffers;
    MeshVertexFormat* format = buffers.vertexFormat;
    const uint32_t vertexCount = data.mesh->vertexData.GetVertexCount();
    if (format == nullptr || vertexCount == 0)
        return false;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t firstByte = 0, indexCount = 0;
    if (!GetSubMeshIndexRange(*data.mesh, topology, firstByte, indexCount))
        return false;
    uint32_t streamCount = std::min<uint32_t>(format->GetStreamCountForChannels(channelMask), 4);
    for (uint32_t s = 0; s < streamCount; ++s)
    {
        out.streams[s].buffer = buffers.vertexStreams[s].buffer;
        out.streams[s].stride = buffers.vertexStreams[s].stride;
    }
    // The renderer's own vertices replace the mesh's first stream but keep its stride, so they
    // must have the same vertex layout as that stream.
    if (data.rendererVertexBuffer != nullptr)
    {
        out.streams[0].buffer = data.rendererVertexBuffer;
        streamCount = std::max<uint32_t>(streamCount, 1);
    }
    // Channels the shader wants and the mesh lacks are read from a device buffer of defaults,
    // placed after the mesh's streams: with one mesh stream it takes slot 1 and the count becomes
    // 2. It is added only while one of the four slots is free.
    if (MeshVertexFormat::NeedsDefaultStream(channelMask, format->GetChannelMask()) && streamCount < 4)
    {
        out.streams[streamCount].buffer = device.GetDefaultVertexBuffer(0, vertexCount);
        out.streams[streamCount].stride = GfxDevice::GetDefaultVertexBufferStride(0);
        ++streamCount;
    }
    out.streamCount = static_cast<int32_t>(streamCount);
    out.declaration = format->GetVertexDeclaration(device, channelMask);
    out.indexBuffer = buffers.indexBuffer;
    const SubMesh& sub = data.mesh->subMeshes[0];
    out.range.topology = topology;
    out.range.firstIndexByte = firstByte;
    out.range.indexCount = indexCount;
    out.range.baseVertex = sub.baseVertex;
    out.range.firstVertex = sub.firstVertex;
    out.range.vertexCount = sub.vertexCount;
    return true;
}

void DrawSpriteNodeFromBuffers(GfxDevice& device, const RenderNode& node, uint32_t channelMask, int32_t subsetIndex)
{
    const SpriteNodeData* data = NodeDataOf(node);
    if (data == nullptr)
        return;
    SpriteNodeBuffersDraw draw;
    // Preparing comes first, so a sprite that cannot be drawn returns before its surface is
    // applied.
    if (!PrepareSpriteNodeBuffersDraw(device, *data, channelMask, draw))
        return;
    SelectSurfaceAndApply(device, node, subsetIndex);
    // The device buffer holds the sprite's plain vertices, so this path sends the real tint and
    // flip to the shader.
    SetSpriteDrawProperties(device, DeviceSpriteColor(*data), SpriteFlip(*data));
    BindStencil(device, data->stencilIndex);
    device.DrawBuffers(draw.indexBuffer, draw.range.topology, draw.streams, draw.streamCount, &draw.range, 1,
                       draw.declaration);
}

// Lays out one interleaved vertex that keeps all the mesh's non-skinning channels and serves each
// requested one. Missing normal, tangent and colour get storage, while other missing channels are
// aliases. For a mesh with position and texture coordinate 0 and a shader that also wants colour
// and texture coordinate 1, colour gets its own bytes and coordinate 1 becomes an alias. The
// result is the stride; callers treat 0 as failure.
uint32_t BuildSpriteDynamicLayout(const VertexData& vertices, uint32_t channelMask, VertexChannelsInfo& layout)
{
    VertexChannelFormats formats;
    vertices.GetChannelFormats(formats);
    const uint32_t meshMask = vertices.GetChannelMask() & ~kSkinChannelsMask;
    uint32_t defaultMask = channelMask & kDefaultableMask & ~meshMask;
    // When the mesh has no texture coordinates 0 but the shader wants some set, set 0 gets real
    // storage instead of being an alias.
    if ((meshMask & kTexCoord0Bit) == 0 && (channelMask & kTexCoordsMask) != 0)
        defaultMask |= kTexCoord0Bit;
    const uint32_t aliasMask = channelMask & ~(meshMask | defaultMask);
    return BuildVertexChannelLayoutMixed(layout.channels, formats, meshMask, defaultMask, aliasMask);
}

// Writes vertexCount * stride bytes to out, so the caller must provide at least that much. Shared
// channels are converted first; flip, tint and defaults are then applied in place on the result.
void CopySpriteVertices(const VertexData& vertices, const VertexChannelsInfo& layout, uint32_t stride,
                        const ColorRGBAf& color, bool flipX, bool flipY, uint8_t* out)
{
    const uint32_t count = vertices.GetVertexCount();
    // Channels the mesh does not have must read as zero, and WriteDefault counts on it too.
    std::memset(out, 0, size_t(count) * stride);
    const uint32_t meshMask = vertices.GetChannelMask();
    // The channels both have (aliases excluded: they share bytes already written).
    uint32_t copyMask = 0;
    StreamInfo dstStreams[kMaxVertexStreams] = {};
    dstStreams[0].stride = stride;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& info = layout.channels[c];
        // The low four bits hold the component count; zero means the layout does not use this
        // channel.
        if ((info.dimension & 15u) == 0)
            continue;
        bool alias = false;
        for (int p = 0; p < c; ++p)
            if (std::memcmp(&layout.channels[p], &info, sizeof(info)) == 0)
                alias = true;
        if (alias)
            continue;
        // The stream's mask records the channels with bytes of their own, while copyMask keeps
        // only those the mesh can supply. If the layout adds colour to a mesh that has position
        // and texture coordinates, three bits are set here and two in copyMask.
        dstStreams[0].channelMask |= 1u << c;
        if ((meshMask & (1u << c)) != 0)
            copyMask |= 1u << c;
    }
    ConvertVertexData(count, copyMask, vertices.GetLayout().streams, vertices.GetLayout().channels, vertices.GetData(),
                      dstStreams, layout.channels, out);

    const uint32_t written = dstStreams[0].channelMask;
    // The tint is reduced to bytes even for float colours, which matches the values
    // DeviceSpriteColor sends on the other paths.
    const ColorRGBA32 tint = ConvertSpriteColor(color);
    const uint8_t tintBytes[4] = {tint.r, tint.g, tint.b, tint.a};
    const ChannelInfo& position = layout.channels[kShaderChannelVertex];
    const ChannelInfo& colorInfo = layout.channels[kShaderChannelColor];
    for (uint32_t v = 0; v < count; ++v)
    {
        uint8_t* vertex = out + size_t(v) * stride;
        // Only positions are mirrored; normals and tangents keep the mesh's values.
        if ((written & 1u) != 0 && position.format == kVertexFormatFloat && (flipX || flipY))
        {
            float* p = reinterpret_cast<float*>(vertex + position.offset);
            const uint32_t dim = position.dimension & 15u;
            if (flipX && dim >= 1)
                p[0] = -p[0];
            if (flipY && dim >= 2)
                p[1] = -p[1];
        }
        // The tint multiplies the mesh's colour, or stands alone when the mesh has none. With a
        // tint byte of 128, a mesh byte of 128 becomes 64 and a missing one becomes 128.
        if ((written & kColorBit) != 0)
        {
            uint8_t* c = vertex + colorInfo.offset;
            const uint32_t dim = std::min<uint32_t>(colorInfo.dimension & 15u, 4);
            const bool fromMesh = (meshMask & kColorBit) != 0;
            if (colorInfo.format == kVertexFormatColor || colorInfo.format == kVertexFormatUNorm8)
            {
                for (uint32_t k = 0; k < dim; ++k)
                    c[k] = fromMesh ? MultiplyUNorm8(c[k], tintBytes[k]) : tintBytes[k];
            }
            else if (colorInfo.format == kVertexFormatFloat)
            {
                float* f = reinterpret_cast<float*>(c);
                for (uint32_t k = 0; k < dim; ++k)
                    f[k] = (fromMesh ? f[k] : 1.0f) * (tintBytes[k] / 255.0f);
            }
        }
        // Defaults go only to channels that the layout has and the mesh lacks, so converted
        // normals and tangents are not overwritten.
        for (int ch = kShaderChannelNormal; ch <= kShaderChannelTangent; ++ch)
            if ((written & (1u << ch)) != 0 && (meshMask & (1u << ch)) == 0)
                WriteDefault(vertex + layout.channels[ch].offset, layout.channels[ch], ch);
    }
}

void DrawSpriteNodeDynamic(GfxDevice& device, const RenderNode& node, uint32_t channelMask, int32_t subsetIndex)
{
    const SpriteNodeData* data = NodeDataOf(node);
    if (data == nullptr)
        return;
    const SharedMeshData& mesh = *data->mesh;
    const uint32_t vertexCount = mesh.vertexData.GetVertexCount();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr || vertexCount == 0 || mesh.vertexData.GetData() == nullptr)
        return;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t indexCount = 0;
    // The indices are copied as they are into the device's dynamic buffer, so they are checked
    // before a chunk is requested.
    const uint16_t* indices = CheckedIndices(mesh, topology, indexCount);
    if (indices == nullptr)
        return;
    VertexChannelsInfo layout;
    const uint32_t stride = BuildSpriteDynamicLayout(mesh.vertexData, channelMask, layout);
    // A zero stride means no layout could be built; one above 255 is refused as well.
    if (stride == 0 || stride > 255)
        return;
    void* vertexOut = nullptr;
    uint16_t* indexOut = nullptr;
    // If no space can be had, the sprite is not drawn this time; no device state has been changed
    // for it yet.
    if (!vbo->GetChunkWith16BitIndices(stride, vertexCount, indexCount, topology, &vertexOut, &indexOut) ||
        vertexOut == nullptr || indexOut == nullptr)
        return;
    CopySpriteVertices(mesh.vertexData, layout, stride, data->color, data->flipX != 0, data->flipY != 0,
                       static_cast<uint8_t*>(vertexOut));
    std::memcpy(indexOut, indices, size_t(indexCount) * 2);
    // The chunk must be filled completely before this call, and DrawChunk may only follow it.
    vbo->ReleaseChunk(vertexCount, indexCount);
    // The shader's own per-object values still apply (the sprite texture lives there).
    SelectSurfaceAndApply(device, node, subsetIndex);
    // The vertices already carry tint and flip. Sending the real values too would apply them
    // twice: a flip would cancel itself out (-1 * -1 = 1) and a tint of 0.5 would become 0.25.
    SetNeutralSpriteDrawProperties(device);
    BindStencil(device, data->stencilIndex);
    vbo->DrawChunk(device.GetVertexDeclaration(layout, 0));
}

void DrawSpriteNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    const SpriteNodeData* data = NodeDataOf(node);
    if (data == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const uint32_t channelMask = ChannelMaskOf(argument, *data);
    // A renderer with its own vertex buffer draws from device memory; the others are copied into
    // dynamic vertices on each draw.
    if (data->rendererVertexBuffer != nullptr)
        DrawSpriteNodeFromBuffers(device, node, channelMask, subsetIndex);
    else
        DrawSpriteNodeDynamic(device, node, channelMask, subsetIndex);
}

// Closes the gaps between the lowest and highest requested channel among colour and texture
// coordinates. A request for colour and texture coordinate 2 also gets coordinates 0 and 1;
// channels outside that group stay as requested.
uint32_t GetSpriteBatchChannelSet(uint32_t channelMask)
{
    uint32_t set = channelMask;
    const uint32_t requested = channelMask & kColorAndTexCoordsMask;
    // Without at least one bit in the group, the two searches below would find nothing to stop at.
    if (requested != 0)
    {
        int low = kShaderChannelColor, high = kShaderChannelTexCoord7;
        while ((requested & (1u << low)) == 0)
            ++low;
        while ((requested & (1u << high)) == 0)
            --high;
        for (int c = low; c <= high; ++c)
            set |= 1u << c;
    }
    return set;
}

bool CanSpriteNodeStartBatch(const SharedMeshData& mesh, uint32_t channelCount)
{
    const uint32_t vertexCount = mesh.vertexData.GetVertexCount();
    // The vertex count is limited on its own and also multiplied by the channel count, so a shader
    // that reads many channels lowers the size allowed. The product is taken in 64 bits so it
    // cannot wrap.
    if (vertexCount == 0 || vertexCount > kSpriteBatchMaxNodeVertices ||
        uint64_t(vertexCount) * channelCount > kSpriteBatchMaxNodeAttributes)
        return false;
    // Batches are begun as triangle lists, so a quad submesh is drawn alone, where its
    // triangulated indices are used.
    if (mesh.subMeshes.size() != 1 || mesh.subMeshes[0].topology != kPrimitiveTriangles)
        return false;
    const uint32_t indexCount = mesh.subMeshes[0].indexCount;
    // The limit itself is excluded here, unlike the vertex limit above, which is still accepted.
    return indexCount != 0 && indexCount < kSpriteBatchMaxNodeIndices;
}

bool CanSpriteNodesShareBatch(const SpriteNodeData& first, const SpriteNodeData& next, uint32_t channelSet)
{
    // The stencil state is bound once for the whole batch.
    if (first.stencilIndex != next.stencilIndex)
        return false;
    const VertexData& a = first.mesh->vertexData;
    const VertexData& b = next.mesh->vertexData;
    // Both meshes must have and lack the same channels, because the layout built from the first
    // decides which are copied and which get defaults.
    if ((a.GetChannelMask() & channelSet) != (b.GetChannelMask() & channelSet))
        return false;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelSet & (1u << c)) == 0)
            continue;
        const ChannelInfo& x = a.GetChannel(c);
        const ChannelInfo& y = b.GetChannel(c);
        if (x.format != y.format || (x.dimension & 15u) != (y.dimension & 15u))
            return false;
    }
    return true;
}

void DrawSpriteNodeBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void* argument)
{
    if (count == 0)
        return;
    const DrawBatchRun* run = static_cast<const DrawBatchRun*>(argument);
    const RenderNode& firstNode = queue.GetNode(subsets[0].nodeIndex);
    const SpriteNodeData* firstData = NodeDataOf(firstNode);
    uint32_t channelMask = 0;
    // The pass's own channel mask wins; a negative result means there is none, and the first
    // node's mesh then decides for the whole run.
    if (run != nullptr && run->passResult >= 0)
        channelMask = static_cast<uint32_t>(run->passResult);
    else if (firstData != nullptr)
        channelMask = ChannelMaskOf(nullptr, *firstData);
    GfxDevice& device = GetGfxDevice();
    // The pass was applied with its instancing variant: the draws must carry per-instance data.
    if (run != nullptr && run->layout != nullptr)
    {
        DrawSpriteRunInstanced(device, queue, subsets, count, *run, channelMask);
        return;
    }
    const bool batching = run != nullptr && run->dynamicBatching;
    // Batched vertices hold their tint and flip already, so the shared shader values must not add
    // to them.
    SetNeutralSpriteDrawProperties(device);
    const uint32_t channelSet = GetSpriteBatchChannelSet(channelMask);
    const uint32_t channelCount = CountBits(channelSet);

    uint32_t i = 0;
    while (i < count)
    {
        const RenderNode& node = queue.GetNode(subsets[i].nodeIndex);
        const SpriteNodeData* data = NodeDataOf(node);
        if (data == nullptr)
        {
            ++i;
            continue;
        }
        // Without dynamic batching, or for a sprite too large or of the wrong form, the node is
        // drawn singly and the search starts again at the next one.
        if (!batching || !CanSpriteNodeStartBatch(*data->mesh, channelCount))
        {
            DrawAlone(device, queue, subsets[i], channelMask);
            ++i;
            continue;
        }
        // The running totals start with the first node, since the batch limits apply to the sum of
        // all members.
        uint32_t vertices = data->mesh->vertexData.GetVertexCount();
        uint32_t indices = data->mesh->subMeshes[0].indexCount;
        uint32_t end = i + 1;
        while (end < count)
        {
            const SpriteNodeData* next = NodeDataOf(queue.GetNode(subsets[end].nodeIndex));
            // Every member must be small enough on its own, as it is copied on the CPU each frame.
            if (next == nullptr || !CanSpriteNodeStartBatch(*next->mesh, channelCount) ||
                !CanSpriteNodesShareBatch(*data, *next, channelSet))
                break;
            const uint32_t v = next->mesh->vertexData.GetVertexCount();
            const uint32_t n = next->mesh->subMeshes[0].indexCount;
            // A node that would pass either limit is not lost: it becomes the first of the next
            // group.
            if (vertices + v > kSpriteBatchMaxVertices || indices + n > kSpriteBatchMaxIndices)
                break;
            vertices += v;
            indices += n;
            ++end;
        }
        // Surface and stencil are applied once, from the first node, before the device receives
        // the group.
        SelectSurfaceAndApply(device, node, subsets[i].subsetIndex);
        BindStencil(device, data->stencilIndex);
        // On refusal nothing of the group has been drawn, so each member is drawn singly, in the
        // same order.
        if (!DrawBatchThroughDevice(device, queue, subsets + i, end - i, channelSet))
            for (uint32_t k = i; k < end; ++k)
                DrawAlone(device, queue, subsets[k], channelMask);
        i = end;
    }
}

// Gives other code direct access to the table. Touching the flag ties a caller to this object
// file, so a linker that drops unreferenced library members keeps it along with its registration.
const SpriteRendererNodeHooks& GetSpriteRendererNodeDrawHooks()
{
    (void)s_SpriteRendererNodeDrawsSet;
    return kNodeDrawHooks;
}
