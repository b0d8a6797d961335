#pragma once
#include <cstdint>

class GfxDevice;
class Matrix4x4f;
class Mesh;
struct DrawBuffersRange;
struct MeshBuffersForDraw;
struct RenderNode;

// Shared routines that draw a mesh, or one submesh of it, through the device.

// Draws prepared ranges of the mesh's buffers (at most four vertex streams) with the topology the
// index data gives the ranges; the ranges of one call share it.
void DrawBuffersWithIndexTopology(GfxDevice& device, const MeshBuffersForDraw& buffers, const DrawBuffersRange* ranges,
                                  int32_t rangeCount);

// Hands the node's shader properties for the submesh to the device: one shared block, or one per
// submesh counted from the node's first submesh.
void SelectSurfaceAndApply(GfxDevice& device, const RenderNode& node, int32_t subMeshIndex);
// The index is cut to the last submesh; a submesh without indices draws nothing.
void DrawMeshSubmesh(const MeshBuffersForDraw& buffers, const Mesh& mesh, int32_t subMeshIndex);
void DrawMeshSubmeshWithChannels(uint32_t channelMask, Mesh& mesh, int32_t subMeshIndex,
                                 Mesh* additionalStreams = nullptr);
// Submesh -1 draws every submesh in order; the device's world matrix is restored afterwards.
void DrawMeshNow(uint32_t channelMask, Mesh& mesh, int32_t subMeshIndex, const Matrix4x4f& matrix,
                 uint32_t transformType);
void DrawMeshNow(uint32_t channelMask, Mesh& mesh, int32_t subMeshIndex, const Matrix4x4f& matrix);

// Callbacks of mesh render nodes; their custom data is a MeshRenderingData.
void MeshNodeCleanup(RenderNode* nodes, uint32_t index);
void MeshNodeDraw(const RenderNode* nodes, uint32_t index, uint32_t channelMask, int32_t subMeshIndex);

// How the render loops reach the mesh node callbacks without this library depending on theirs.
struct MeshNodeCallbacks
{
    void (*cleanup)(RenderNode* nodes, uint32_t index);
    void (*draw)(const RenderNode* nodes, uint32_t index, uint32_t channelMask, int32_t subMeshIndex);
};
const MeshNodeCallbacks& GetMeshNodeCallbacks();
