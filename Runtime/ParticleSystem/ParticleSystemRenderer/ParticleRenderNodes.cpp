/*
 * Turns particle renderers into nodes of the render queue and draws those nodes, singly or in
 * batches. Adding a node copies the renderer's draw record into page memory, and the draw
 * callbacks read that copy instead of the renderer. A draw applies the first node's material and
 * mask stencil state, draws the trails, then gathers the ranges of the other nodes into one call
 * on the first contributing node's buffers; instanced meshes are drawn node by node. Nodes that
 * share a draw must therefore agree on material, layout and buffers.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderNodes.h"
#include <algorithm>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderLoops/RenderNodeReferences.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// Quads per draw range, so that 16-bit indices reach every vertex.
constexpr uint32_t kMaxQuadsPerRange = 16384;
// A subset with this index draws a node's trails; any other index draws its particles.
constexpr int32_t kTrailMaterialSlot = 1;
// Both sizes serve as stride and as the divisor that turns trailByteOffset into a vertex index, so
// they must match the vertices of the two channel sets below.
constexpr uint32_t kTrailVertexSize = 24;
constexpr uint32_t kTrailVertexSizeLit = 52;

// Position, colour and uv; with lighting also normal and tangent. Made by the class statics.
constexpr uint32_t kTrailChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
constexpr uint32_t kTrailChannelsLit = kTrailChannels | (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
// Null until InitializeParticleRendererStatics runs. TrailDeclaration dereferences both formats
// without a test, so that call has to come first.
StaticVertexFormat* s_TrailFormat = nullptr;
StaticVertexFormat* s_TrailFormatLit = nullptr;

FastPropertyName s_UVShiftData;
FastPropertyName s_UseMeshColors;
FastPropertyName s_InstanceData;
FastPropertyName s_BaseInstance;
FastPropertyName s_MainTex;

// One per mask interaction; the device owns them.
DeviceStencilState* s_MaskStencilStates[3] = {};

// The channels the applied pass reads; negative when the caller does not know them (every channel
// of the format is bound then).
uint32_t WantedChannels(int32_t channelMask, uint32_t present)
{
    // Zero counts as a known mask and is passed on; only a negative value falls back to the
    // channels present.
    return channelMask >= 0 ? uint32_t(channelMask) : present;
}

VertexDeclaration* Declaration(GfxDevice& device, const MeshVertexFormat* format, int32_t channelMask)
{
    if (format == nullptr)
        return nullptr;
    return const_cast<MeshVertexFormat*>(format)->GetVertexDeclaration(
        device, WantedChannels(channelMask, format->GetChannelMask()));
}

VertexDeclaration* TrailDeclaration(GfxDevice& device, bool lit, int32_t channelMask)
{
    const StaticVertexFormat& format = *(lit ? s_TrailFormatLit : s_TrailFormat);
    // Without a resolved format the declaration comes from the layout itself, and channelMask
    // plays no part.
    if (const MeshVertexFormat* resolved = format.GetFormat())
        return Declaration(device, resolved, channelMask);
    return device.GetVertexDeclaration(format.GetLayout(), 1);
}

uint32_t CeilDiv(uint32_t a, uint32_t b)
{
    // Rounds up, so an offset inside a vertex moves on to the next whole one: offset 100 with
    // 24-byte vertices gives 123 / 24 = 5, which is byte 120. A size of zero gives 0 instead of a
    // division by zero.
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
    // The draw holds a pointer to the caller's ranges, so they must stay unchanged until the
    // device call returns.
    draw.ranges = ranges.data();
    draw.rangeCount = int32_t(ranges.size());
    draw.declaration = declaration;
    device.DrawGeometryJobBuffers(fence, draw);
}

const ParticleNodeData* NodeData(const RenderNodeQueue& queue, uint32_t index)
{
    // Null when AddParticleRenderNode had no page memory for the copy; both draw loops skip such
    // nodes. The cast is unchecked, so the index must belong to a particle node.
    return static_cast<const ParticleNodeData*>(queue.GetNode(index).customData);
}

// Collects one strip range per trail subset, then draws them all with the buffer, vertex size and
// fence of the first node that passed the tests, which need not be the first subset.
void DrawTrails(GfxDevice& device, const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count,
                int32_t channelMask, dynamic_array<DrawBuffersRange>& ranges)
{
    ranges.clear();
    const ParticleNodeData* first = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ParticleNodeData* node = NodeData(queue, subsets[i].nodeIndex);
        // A node without particles draws no trails, even if its record still has trail vertices.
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
    // No index buffer is passed: a strip takes its vertices in the order they are stored.
    DrawRanges(device, first->data.trailVertexBuffer, nullptr, lit ? kTrailVertexSizeLit : kTrailVertexSize,
               kPrimitiveTriangleStrip, ranges, TrailDeclaration(device, lit, channelMask), first->data.trailFence);
}

} // namespace

// Splits a node's quads into ranges that all reuse the same indices and differ in their base
// vertex. With 40000 particles, a 32-byte stride and offset 0, the ranges hold 16384, 16384 and
// 7232 quads at base vertices 0, 65536 and 131072. No particles means no range.
void AppendBillboardRanges(const ParticleRenderData& data, dynamic_array<DrawBuffersRange>& ranges)
{
    uint32_t offset = data.vertexByteOffset;
    for (uint32_t done = 0; done < data.particleCount;)
    {
        const uint32_t quads = std::min(kMaxQuadsPerRange, data.particleCount - done);
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangles;
        // firstIndex counts indices; billboard indices are 16-bit, hence two bytes each.
        range.firstIndexByte = data.firstIndex * 2;
        range.indexCount = 6 * quads;
        range.baseVertex = CeilDiv(offset, data.vertexStride);
        range.vertexCount = 4 * quads;
        ranges.push_back(range);
        // Steps over the four vertices of each quad just added, so that the next range's base
        // vertex lands on the first quad not yet covered.
        offset += 4 * quads * data.vertexStride;
        done += quads;
    }
}

namespace
{
void AddMeshRange(const ParticleRenderData& data, dynamic_array<DrawBuffersRange>& ranges)
{
    // One range covers the node's whole mesh block, however many meshes it has. The index width
    // decides the byte position: firstIndex 300 is byte 600 with 16-bit indices and byte 1200 with
    // 32-bit ones.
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
    // Unlit trails add zero, which leaves the key as the layout hash combined with the trail key.
    return renderer.GetLayoutHash() ^ renderer.GetTrailKey() ^ lighting;
}

uint32_t GetParticleNodeFlags(const ParticleSystemRenderer& renderer)
{
    const ParticleRenderData& data = renderer.GetRenderData();
    uint32_t flags = data.spriteTextureId == 0 ? kParticleNodeNoSpriteTexture : 0u;
    if (renderer.GetFields().renderMode == ParticleSystemRenderMode::kMesh)
    {
        // Clears the no-texture bit, so without a sheet texture a 32-bit mesh batch gets other
        // flags than a 16-bit one. The order matters: the instancing bits are added afterwards and
        // survive. An instanced mesh without a sheet texture gets 13 with 16-bit indices and 12
        // with 32-bit ones.
        if (data.meshBlock.batchIndexFormat == kIndexFormat32)
            flags = 0;
        if (renderer.GetFields().enableGPUInstancing)
            flags |= kParticleNodeInstancing;
    }
    return flags;
}

namespace
{
// Instanced mesh particles: each mesh drawn once for its particles, reading their records from the
// instance buffer from "vuruz_BaseInstanceID" on (GLES has no base instance of its own).
void DrawInstancedMeshes(GfxDevice& device, const ParticleRenderData& data, int32_t channelMask)
{
    // This return comes before the property sheet is created, so there is nothing to release on
    // it.
    const ComputeBuffer* buffer = data.instanceBuffer;
    if (buffer == nullptr)
        return;
    // The records reach the buffer when their job's entry completes.
    GeometryJobFence fence = data.instanceFence;
    if (fence != kGeometryJobNone)
        device.EndGeometryJob(fence);
    const ParticleMeshBlock& block = data.meshBlock;
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemTempAlloc);
    // Room for the four properties set below: UV shift, mesh colour switch, instance buffer and
    // base instance.
    sheet->ReserveProperties(4);
    sheet->SetVector(s_UVShiftData,
                     Vector4f(block.uvShiftData[0], block.uvShiftData[1], block.uvShiftData[2], block.uvShiftData[3]),
                     0);
    sheet->SetFloat(s_UseMeshColors, 0, block.useMeshColors ? 1.0f : 0.0f);
    sheet->SetBuffer(s_InstanceData, buffer->HasDeviceBuffer() ? buffer->GetBufferID() : 0u, 0);
    uint32_t drawn = 0;
    for (int32_t k = 0; k < block.meshCount && k < kParticleRendererMaxMeshes; ++k)
    {
        const ParticleMeshDrawEntry& mesh = block.meshes[k];
        if (mesh.particleCount == 0 || mesh.renderingData.sharedData == nullptr)
            continue;
        // The index of the mesh's first record travels as a float. The added half leaves room for
        // small rounding errors: 7 is sent as 7.5, which still truncates to 7.
        sheet->SetFloat(s_BaseInstance, 0, float(drawn) + 0.5f);
        // Sent again for each mesh, because the base instance has changed since the last draw.
        device.SetShaderPropertiesCopied(*sheet);
        MeshBuffersForDraw buffers;
        DrawBuffersRange range;
        const uint32_t present = mesh.renderingData.sharedData->vertexData.GetChannelMask();
        if (mesh.renderingData.PrepareSubMeshDrawRange(buffers, range, device, WantedChannels(channelMask, present), 0,
                                                       0))
        {
            range.instanceCount = mesh.particleCount;
            DrawBuffersWithIndexTopology(device, buffers, &range, 1);
        }
        // Counts this mesh's records even when no range could be prepared, so that the next mesh
        // starts behind them: particle counts of 10 and 5 give base values 0.5 and 10.5.
        drawn += mesh.particleCount;
    }
    sheet->Release();
}

void SetSpriteSheetTexture(GfxDevice& device, uint32_t textureID)
{
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemTempAlloc);
    sheet->SetTextureID(s_MainTex, textureID, 2, 0);
    device.SetShaderPropertiesCopied(*sheet);
    sheet->Release();
}

// Draws a batch of particle nodes of one kind: trails first (material slot 1), then the particles.
void DrawParticleSubsets(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count,
                         int32_t channelMask)
{
    if (subsets == nullptr || count == 0)
        return;
    // Draws need the property names and trail formats; after the first time this returns at once.
    InitializeParticleRendererStatics();
    GfxDevice& device = GetGfxDevice();
    // Particle vertices are in world space already.
    device.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    const RenderNode& head = queue.GetNode(subsets[0].nodeIndex);
    SelectSurfaceAndApply(device, head, subsets[0].subsetIndex);
    // Reads back the two bits that AddParticleRenderNode stored: type flags 0x20D hold mask 2
    // above the node flags 0x0D.
    const int32_t mask = head.typeFlags >> 8 & 3;
    // Set after the material is applied, so that the mask's state is the last one set before the
    // draws. If the states have not been made, the material's own stencil state stays.
    if (mask != ParticleSystemMaskInteraction::kNone)
        if (DeviceStencilState* state = GetMaskStencilState(mask))
            device.SetStencilState(state, 1);

    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
    // A starting size, not a limit: a single billboard node of more than 32768 particles already
    // adds at least three ranges.
    ranges.reserve(2 * count);
    DrawTrails(device, queue, subsets, count, channelMask, ranges);

    // The trail ranges have been handed to their draw by now, so the array can be reused for the
    // particles.
    ranges.clear();
    const ParticleNodeData* first = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ParticleNodeData* node = NodeData(queue, subsets[i].nodeIndex);
        // Render mode None is tested here but not in DrawTrails, so such a node still draws its
        // trails.
        if (subsets[i].subsetIndex == kTrailMaterialSlot || node == nullptr || node->data.particleCount == 0 ||
            node->renderMode == ParticleSystemRenderMode::kNone)
            continue;
        // The sheet's frames are cells of the sprites' texture, whatever the material names.
        if (node->data.spriteTextureId != 0)
            SetSpriteSheetTexture(device, uint32_t(node->data.spriteTextureId));
        if (node->renderMode == ParticleSystemRenderMode::kMesh)
        {
            if (node->data.meshBlock.meshCount == 0)
                continue;
            // Instanced nodes draw from their own instance buffer, each on its own.
            if (node->data.meshBlock.instanced)
            {
                DrawInstancedMeshes(device, node->data, channelMask);
                continue;
            }
            AddMeshRange(node->data, ranges);
        }
        else
            AppendBillboardRanges(node->data, ranges);
        // Reached only by nodes that take part in the shared draw; instanced and empty mesh nodes
        // have left the loop body before. The buffers used below thus come from a node that
        // belongs to that draw.
        if (first == nullptr)
            first = node;
    }
    if (first == nullptr || ranges.empty())
        return;
    DrawRanges(device, first->data.vertexBuffer, first->data.indexBuffer, first->data.vertexStride, kPrimitiveTriangles,
               ranges, Declaration(device, first->data.vertexFormat, channelMask), first->data.fence);
}

// A single draw gets the applied pass's channel result.
void DrawParticleNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int32_t subsetIndex, void* argument)
{
    const RenderNodeSubset subset = {nodeIndex, subsetIndex};
    // The argument, when given, points to the channel mask itself; -1 stands for an unknown mask
    // and binds all channels of the format.
    DrawParticleSubsets(queue, &subset, 1, argument != nullptr ? *static_cast<const int32_t*>(argument) : -1);
}
} // namespace

void DrawParticleBatch(const RenderNodeQueue& queue, const RenderNodeSubset* subsets, uint32_t count, void* argument)
{
    // A batched run hands over the batcher's run record, not a channel mask.
    const DrawBatchRun* run = static_cast<const DrawBatchRun*>(argument);
    DrawParticleSubsets(queue, subsets, count, run != nullptr ? run->passResult : -1);
}

int32_t AddParticleRenderNode(ParticleSystemRenderer& renderer, RenderNodeQueue& queue,
                              const RenderNodeAddRequest& request)
{
    // The qualified name calls the base class's version directly, without virtual dispatch.
    const int32_t index = renderer.Renderer::AddAsRenderNode(queue, request);
    RenderNode& node = queue.GetNodes()[index];
    node.sortDistanceBias = renderer.GetFields().sortingFudge;
    // Stays null when there is no page memory; the node is still queued but draws nothing.
    node.customData = nullptr;
    if (request.pages != nullptr)
        if (void* copy = request.pages->Allocate(sizeof(ParticleNodeData)))
        {
            // The record is copied by value, but its buffers only as pointers, so those must live
            // until the node has been drawn.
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

namespace
{
void AddParticleNodeOfEntry(ParticleSystemRenderer& renderer, RenderNodeBuildContext& context)
{
    const int32_t written = AddParticleRenderNode(renderer, *context.header->queue, context.MakeAddRequest());
    // Moves the write position just past the new node, so 7 written gives 8; on -1 it stays where
    // it is.
    if (written != -1)
        context.writeIndex = uint32_t(written) + 1;
}
} // namespace

void AddParticleRenderNodes(RenderNodeBuildContext& context)
{
    // The cast is unchecked: the run must hold nothing but particle renderers.
    const auto add = [](Renderer& entry, RenderNodeBuildContext& run)
    { AddParticleNodeOfEntry(static_cast<ParticleSystemRenderer&>(entry), run); };
    ForEachRendererOfRun(context, add);
}

void AddParticleRenderNodesWhenReady(RenderNodeBuildContext& context)
{
    const auto add = [](Renderer& entry, RenderNodeBuildContext& run)
    {
        // Material builds belong to the main thread, which adds the deferred entries afterwards.
        if (!AreRendererMaterialsReady(entry))
            run.DeferToMainThread();
        else
            AddParticleNodeOfEntry(static_cast<ParticleSystemRenderer&>(entry), run);
    };
    ForEachRendererOfRun(context, add);
}

void CreateMaskStencilStates()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    // Without a device the slots stay null, and a later call can still fill them.
    if (device == nullptr)
        return;
    // Slots already filled are left alone, so a repeated call makes no second state for a mask.
    for (int32_t mask = 0; mask < 3; ++mask)
        if (s_MaskStencilStates[mask] == nullptr)
            s_MaskStencilStates[mask] = device->CreateStencilState(GetSpriteMaskInteractionStencilDesc(mask));
}

// Emptying the slots is also what lets a later CreateMaskStencilStates make new states, since it
// fills only null ones.
void ReleaseMaskStencilStates()
{
    // The device frees its state objects itself.
    for (DeviceStencilState*& state : s_MaskStencilStates)
        state = nullptr;
}

DeviceStencilState* GetMaskStencilState(int32_t maskInteraction)
{
    // An index outside 0 to 2 gives null as well, so callers need a single test.
    return maskInteraction >= 0 && maskInteraction < 3 ? s_MaskStencilStates[maskInteraction] : nullptr;
}

void InitializeParticleRendererStatics()
{
    if (s_TrailFormat != nullptr)
        return;
    s_UVShiftData.Init("vuruz_ParticleUVShiftData");
    s_UseMeshColors.Init("vuruz_ParticleUseMeshColors");
    s_InstanceData.Init("vuruz_ParticleInstanceData");
    s_BaseInstance.Init("vuruz_BaseInstanceID");
    s_MainTex.Init("_MainTex");
    // Never freed: the format list is walked until the process ends.
    s_TrailFormatLit = VZ_NEW(StaticVertexFormat, kMemGfxDevice)(kTrailChannelsLit);
    // Assigned last, because this is the pointer the early return tests: once it is set, the names
    // and the lit format are ready too.
    s_TrailFormat = VZ_NEW(StaticVertexFormat, kMemGfxDevice)(kTrailChannels);
}
