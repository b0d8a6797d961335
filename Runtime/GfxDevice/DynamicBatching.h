#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/Math/Matrix4x4.h"

class GfxBuffer;
class GfxDevice;
struct DrawBuffersRange;
struct VertexStreamSource;
class VertexDeclaration;

// One sub-mesh as the batching reads it.
struct DynamicBatchingSubMesh
{
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int32_t topology = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// What batching reads of a mesh: the renderers fill it from their mesh data. Vertices are the CPU copy
// of stream 0; indices are 16-bit and refer to whole-mesh vertex numbers.
struct DynamicBatchingMesh
{
    uint32_t vertexCount = 0;
    VertexChannelsInfo channels = {};
    const DynamicBatchingSubMesh* subMeshes = nullptr;
    uint32_t subMeshCount = 0;
    const uint8_t* vertices = nullptr;
    uint32_t vertexStride = 0;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    bool hasCPUData = false;
    bool excludedFromBatching = false;
};

// What batching reads of a render node (the render loops fill it from their node queue).
struct DynamicBatchingNode
{
    Matrix4x4f worldMatrix;
    uint32_t transformType = 0;
    // Sorting key of the node's material pass: only nodes of one pass are merged.
    uint32_t materialSortKey = 0;
    // 6-bit renderer code: 1 mesh renderers, 12 and above the other batchable kinds.
    uint8_t rendererKind = 1;
    bool staticallyBatched = false;
    const DynamicBatchingMesh* mesh = nullptr;
    uint32_t subMeshIndex = 0;
};

namespace DynamicBatching
{
enum
{
    kMaxMeshVertices = 300,
    kMaxMeshAttributes = 900,
    kMaxBatchNodes = 64,
    kMaxBatchIndices = 32000,
    kMaxBatchVertexBudget = 32000,
    kMinBatchVertexBudget = 4000,
    kMaxJobGroupNodes = 88,
};

bool CanBatchMesh(const DynamicBatchingMesh& mesh, uint32_t channelMask, uint32_t vertexCount, bool skip);
// Whether the copy job understands the layout: float position, normal and tangent packed from offset 0,
// every further channel in the same stream right after the previous one, a size that is a multiple of 4.
bool CanBatchLayout(const VertexChannelsInfo& layout);

// Indices a node adds to a batch: strips are padded to even length and joined by two extra indices
// (none for the first strip of a batch), quads become two triangles each.
uint32_t GetBatchIndexCount(int32_t topology, uint32_t indexCount, bool firstInBatch);
// Vertex budget per batch for this many job workers (0 counts as 1).
uint32_t GetBatchVertexBudget(int32_t workerCount);

// The packed layout of the needed channels the mesh has, in channel order, stream 0, formats taken from
// the mesh. Returns the vertex stride (0 when no channel is left or the vertex outgrows a descriptor).
uint32_t BuildBatchLayout(const VertexChannelsInfo& meshLayout, uint32_t channelMask, VertexChannelsInfo& out);

// One node of a batch: where its vertices and indices come from and how to place them.
struct BatchNodeEntry
{
    Matrix4x4f matrix;
    const uint8_t* vertices; // first vertex of the node's range
    const uint16_t* indices;
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t firstVertex; // subtracted from every index
    uint32_t sourceStride;
    uint8_t sourceOffsets[kShaderChannelCount];
};

// One batch: copied by one job into its own slice of the shared transient buffers.
struct BatchJobRecord
{
    int32_t topology;
    // Added to every index; 0 here, as the draw passes the batch's first vertex as its base vertex.
    uint32_t indexBase;
    uint32_t channelMask;
    uint32_t vertexStride;
    uint32_t nodeCount;
    uint8_t destOffsets[kShaderChannelCount];
    uint8_t destSizes[kShaderChannelCount];
    uint32_t firstVertex; // in the shared buffer
    uint32_t vertexCount;
    uint32_t firstIndex;
    uint32_t indexCount;
    BatchNodeEntry nodes[kMaxBatchNodes];
};

// The copy job: writes the batch's vertices (transformed to world space) at vertexOut and its rebased
// indices at indexOut; both point at the batch's own slice.
void CopyBatch(const BatchJobRecord& batch, uint8_t* vertexOut, uint16_t* indexOut);

// Groups of two or more nodes that passed the batching tests (DrawNodes keeps a group within 65,535
// vertices): builds batches, lets the device's geometry jobs copy them into the transient buffers and
// draws each batch. jobWorkerCount sizes the batches (the job queue's worker count). Answers the number
// of batches drawn.
int BuildAndDrawBatches(GfxDevice& device, const DynamicBatchingNode* nodes, size_t firstNode, size_t count,
                        uint32_t channelMask, GfxPrimitiveType topology, int32_t jobWorkerCount);

// Draws one node by itself; the world matrix is already set.
typedef void (*DrawSingleNodeFunction)(void* userData, const DynamicBatchingNode& node);

// Where the group that starts at nodes[start] ends (one past its last node). A node that cannot start a
// group forms a group of one.
size_t FindDynamicGroupEnd(const DynamicBatchingNode* nodes, size_t start, size_t count, uint32_t channelMask,
                           bool allowDynamicBatching);

// The render loops' callback for a run of nodes sorted by pass (instanced passes are handed to the
// instanced draw before this): groups of two or more are merged, other nodes (statically batched ones
// among them) drawn alone after their world matrix. Answers the number of draws.
int DrawNodes(GfxDevice& device, const DynamicBatchingNode* nodes, size_t count, uint32_t channelMask,
              bool allowDynamicBatching, int32_t jobWorkerCount, DrawSingleNodeFunction drawSingle, void* userData);

// Sub-meshes of one mesh drawn with one call: a range joins the previous one when its 16-bit indices
// follow on directly and both are triangle or quad lists. Merges in place; answers the ranges drawn.
int32_t DrawSubMeshes(GfxDevice& device, GfxBuffer* indexBuffer, GfxPrimitiveType indexTopology,
                      const VertexStreamSource* streams, int32_t streamCount, DrawBuffersRange* ranges,
                      int32_t rangeCount, VertexDeclaration* declaration);
// The merge alone.
int32_t MergeSubMeshRanges(DrawBuffersRange* ranges, int32_t rangeCount);
} // namespace DynamicBatching
