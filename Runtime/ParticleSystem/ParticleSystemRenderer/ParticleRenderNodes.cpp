#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderNodes.h"
#include <algorithm>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"

namespace
{
// Quads per draw range, so that 16-bit indices reach every vertex.
constexpr uint32_t kMaxQuadsPerRange = 16384;
constexpr int32_t kTrailMaterialSlot = 1;
constexpr uint32_t kTrailVertexSize = 24;
constexpr uint32_t kTrailVertexSizeLit = 52;

VertexChannelsInfo TrailLayout(bool lit)
{
    VertexChannelsInfo layout = {};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    uint8_t offset = 12;
    if (lit)
    {
        layout.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kVertexFormatFloat, 3};
        layout.channels[kShaderChannelTangent] = ChannelInfo{0, 24, kVertexFormatFloat, 4};
        offset = 40;
    }
    layout.channels[kShaderChannelColor] = ChannelInfo{0, offset, kVertexFormatColor, 4};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, uint8_t(offset + 4), kVertexFormatFloat, 2};
    return layout;
}

StaticVertexFormat s_TrailFormat(TrailLayout(false));
StaticVertexFormat s_TrailFormatLit(TrailLayout(true));

uint32_t WantedChannels(const void* argument, uint32_t present)
{
    if (argument != nullptr && *static_cast<const int32_t*>(argument) >= 0)
        return uint32_t(*static_cast<const int32_t*>(argument));
    return present;
}

VertexDeclaration* Declaration(GfxDevice& device, const MeshVertexFormat* format, const void* argument)
{
    if (format == nullptr)
        return nullptr;
    return const_cast<MeshVertexFormat*>(format)->GetVertexDeclaration(
        device, WantedChannels(argument, format->GetChannelMask()));
}

VertexDeclaration* TrailDeclaration(GfxDevice& device, bool lit, const void* argument)
{
    const StaticVertexFormat& format = lit ? s_TrailFormatLit : s_TrailFormat;
    if (const MeshVertexFormat* resolved = format.GetFormat())
        return Declaration(device, resolved, argument);
    return device.GetVertexDeclaration(format.GetLayout(), 1);
}

uint32_t CeilDiv(uint32_t a, uint32_t b)
{
    return b != 0 ? (a + b - 1) / b : 0;
}

// All ranges of a batch in one call, once the geometry job's fence is through.
void DrawRanges(GfxDevice& device, GfxBuffer* vertices, GfxBuffer* indices, uint32_t stride, GfxPrimitiveType topology,
                const dynamic_array<DrawBuffersRange>& ranges, VertexDeclaration* declaration, GeometryJobFence fence)
{
    GeometryJobDraw draw;
    draw.vertexBuffer = vertices;
    draw.indexBuffer = indices;
    draw.stride = stride;
    draw.topology = topology;
    draw.ranges = ranges.data();
    draw.rangeCount = int32_t(ranges.size());
    draw.declaration = declaration;
    device.DrawGeometryJobBuffers(fence, draw);
}

const ParticleNodeData* NodeData(const RenderNodeQueue& queue, uint32_t index)
{
    return static_cast<const ParticleNodeData*>(queue.GetNode(index).customData);
}

void DrawTrails(GfxDevice& device, const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count,
                const void* argument, dynamic_array<DrawBuffersRange>& ranges)
{
    ranges.clear();
    const ParticleNodeData* first = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ParticleNodeData* node = NodeData(queue, subsets[i].nodeIndex);
        if (subsets[i].subsetIndex != kTrailMaterialSlot || node == nullptr || node->data.particleCount == 0 ||
            node->data.trailVertexCount == 0)
            continue;
        if (first == nullptr)
            first = node;
        const uint32_t size = node->data.trailHasLighting ? kTrailVertexSizeLit : kTrailVertexSize;
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangleStrip;
        range.firstVertex = CeilDiv(node->data.trailByteOffset, size);
        range.vertexCount = node->data.trailVertexCount;
        ranges.push_back(range);
    }
    if (first == nullptr)
        return;
    const bool lit = first->data.trailHasLighting;
    DrawRanges(device, first->data.trailVertexBuffer, nullptr, lit ? kTrailVertexSizeLit : kTrailVertexSize,
               kPrimitiveTriangleStrip, ranges, TrailDeclaration(device, lit, argument), first->data.trailFence);
}

} // namespace

void AppendBillboardRanges(const ParticleRenderData& data, dynamic_array<DrawBuffersRange>& ranges)
{
    uint32_t offset = data.vertexByteOffset;
    for (uint32_t done = 0; done < data.particleCount;)
    {
        const uint32_t quads = std::min(kMaxQuadsPerRange, data.particleCount - done);
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = data.firstIndex * 2;
        range.indexCount = 6 * quads;
        range.baseVertex = CeilDiv(offset, data.vertexStride);
        range.vertexCount = 4 * quads;
        ranges.push_back(range);
        offset += 4 * quads * data.vertexStride;
        done += quads;
    }
}

namespace
{
void AddMeshRange(const ParticleRenderData& data, dynamic_array<DrawBuffersRange>& ranges)
{
    const ParticleMeshBlock& block = data.meshBlock;
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstIndexByte = data.firstIndex * (block.batchIndexFormat == kIndexFormat32 ? 4 : 2);
    range.indexCount = block.indexCount;
    range.baseVertex = CeilDiv(data.vertexByteOffset, data.vertexStride);
    range.vertexCount = block.vertexCount;
    ranges.push_back(range);
}
} // namespace

uint32_t GetParticleBatchKey(const ParticleSystemRenderer& renderer)
{
    // Lit and unlit trails have different vertices: they must not share a draw.
    const uint32_t lighting = renderer.GetRenderData().trailHasLighting ? 0x9e3779b9u : 0u;
    return renderer.GetLayoutHash() ^ renderer.GetTrailKey() ^ lighting;
}

uint32_t GetParticleNodeFlags(const ParticleSystemRenderer& renderer)
{
    const ParticleRenderData& data = renderer.GetRenderData();
    uint32_t flags = data.spriteTextureId == 0 ? kParticleNodeNoSpriteTexture : 0u;
    if (renderer.GetFields().renderMode == kParticleRenderMesh)
    {
        if (data.meshBlock.batchIndexFormat == kIndexFormat32)
            flags = 0;
        if (renderer.GetFields().enableGPUInstancing)
            flags |= kParticleNodeInstancing;
    }
    return flags;
}

void DrawParticleBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void* argument)
{
    if (count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Particle vertices are in world space already.
    device.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    const RenderNode& head = queue.GetNode(subsets[0].nodeIndex);
    SelectSurfaceAndApply(device, head, subsets[0].subsetIndex);
    const int32_t mask = head.typeFlags >> 8 & 3;
    if (mask != kParticleMaskNone)
        if (DeviceStencilState* state = GetSpriteMaskInteractionStencilState(mask))
            device.SetStencilState(state, 1);

    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
    ranges.reserve(2 * count);
    DrawTrails(device, queue, subsets, count, argument, ranges);

    ranges.clear();
    const ParticleNodeData* first = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ParticleNodeData* node = NodeData(queue, subsets[i].nodeIndex);
        if (subsets[i].subsetIndex == kTrailMaterialSlot || node == nullptr || node->data.particleCount == 0 ||
            node->renderMode == kParticleRenderNone)
            continue;
        if (node->renderMode == kParticleRenderMesh)
        {
            // Instanced batches are drawn from their instance buffer; without one nothing is drawn.
            if (node->data.meshBlock.instanced || node->data.meshBlock.meshCount == 0)
                continue;
            AddMeshRange(node->data, ranges);
        }
        else
            AppendBillboardRanges(node->data, ranges);
        if (first == nullptr)
            first = node;
    }
    if (first == nullptr || ranges.empty())
        return;
    DrawRanges(device, first->data.vertexBuffer, first->data.indexBuffer, first->data.vertexStride, kPrimitiveTriangles,
               ranges, Declaration(device, first->data.vertexFormat, argument), first->data.fence);
}

namespace
{
void DrawParticleNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument)
{
    const RenderNodeSubset subset = {nodeIndex, subsetIndex};
    DrawParticleBatch(queue, &subset, 1, argument);
}
} // namespace

int32_t AddParticleRenderNode(ParticleSystemRenderer& renderer, RenderNodeQueue& queue,
                              const RenderNodeAddRequest& request)
{
    const int32_t index = renderer.Renderer::AddAsRenderNode(queue, request);
    RenderNode& node = queue.GetNodes()[index];
    node.sortDistanceBias = renderer.GetFields().sortingFudge;
    node.customData = nullptr;
    if (request.pages != nullptr)
        if (void* copy = request.pages->Allocate(sizeof(ParticleNodeData)))
        {
            ParticleNodeData* data =
                new (copy) ParticleNodeData{renderer.GetRenderData(), renderer.GetFields().renderMode};
            // The vertex format is the renderer's layout of the frame, which the jobs' preparation updated.
            data->data.vertexFormat = renderer.GetVertexFormat();
            node.customData = data;
        }
    node.drawNode = &DrawParticleNode;
    node.drawBatch = &DrawParticleBatch;
    node.batchKey = GetParticleBatchKey(renderer);
    // The mask interaction rides in bits 8 and 9 so that nodes of different masks never batch.
    node.typeFlags = GetParticleNodeFlags(renderer) | (uint32_t(renderer.GetMaskInteraction() & 3) << 8);
    return index;
}
