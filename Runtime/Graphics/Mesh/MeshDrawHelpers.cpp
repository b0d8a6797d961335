/*
 * Turns a mesh or a render node into draw calls on the device. The DrawMesh functions work
 * directly from a mesh: they narrow down from matrix to submesh to index range and end in
 * DrawBuffersWithIndexTopology. The node callbacks work from the MeshRenderingData in a node's
 * custom data instead, so they need no Mesh, and end in the same call. MeshNodeCleanup gives up
 * the reference that the node holds on that data.
 */
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include <algorithm>
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"

void DrawBuffersWithIndexTopology(GfxDevice& device, const MeshBuffersForDraw& buffers, const DrawBuffersRange* ranges,
                                  int32_t rangeCount)
{
    if (rangeCount <= 0)
        return;
    VertexStreamSource streams[4];
    const uint32_t streamCount = std::min<uint32_t>(buffers.streamCount, 4);
    for (uint32_t s = 0; s < streamCount; ++s)
    {
        streams[s].buffer = buffers.streams[s].buffer;
        streams[s].stride = buffers.streams[s].stride;
    }
    // The first range's topology is used for the whole call, so ranges of different topologies
    // need separate calls.
    device.DrawBuffers(buffers.indexBuffer, ranges[0].topology, streams, static_cast<int32_t>(streamCount), ranges,
                       rangeCount, buffers.declaration);
}

void SelectSurfaceAndApply(GfxDevice& device, const RenderNode& node, int32_t subMeshIndex)
{
    const ShaderPropertySheet* sheet = nullptr;
    if (node.HasPropertySheetArray())
    {
        // Sheets are counted from the node's first submesh: with a first submesh of 5, submesh 7
        // takes sheet 2. An index outside the node's materials gets no sheet, and the device's
        // properties are left as they are.
        const int32_t i = subMeshIndex - static_cast<int32_t>(node.staticBatchFirstSubMesh);
        if (node.perMaterialPropertySheets != nullptr && i >= 0 && i < node.materialCount)
            sheet = node.perMaterialPropertySheets[i].sheet;
    }
    else
        sheet = node.propertySheets;
    if (sheet != nullptr)
        device.SetShaderPropertiesShared(*sheet);
}

void DrawMeshSubmesh(const MeshBuffersForDraw& buffers, const Mesh& mesh, int32_t subMeshIndex)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // The index is raised to 0 before the cast, because -1 as unsigned would be cut to the last
    // submesh instead of the first. With three submeshes, -1 gives 0 and 9 gives 2.
    const uint32_t submesh = std::min<uint32_t>(static_cast<uint32_t>(std::max(subMeshIndex, 0)), count - 1);
    const DrawBuffersRange range =
        ToDrawBuffersRange(mesh.GetSubMeshDrawRange(submesh, AreTessellationStagesActive(device)));
    if (range.indexCount == 0)
        return;
    DrawBuffersWithIndexTopology(device, buffers, &range, 1);
}

void DrawMeshSubmeshWithChannels(uint32_t channelMask, Mesh& mesh, int32_t subMeshIndex, Mesh* additionalStreams)
{
    MeshBuffersForDraw buffers;
    if (mesh.GetMeshBuffers(buffers, channelMask, additionalStreams))
        DrawMeshSubmesh(buffers, mesh, subMeshIndex);
}

void DrawMeshNow(uint32_t channelMask, Mesh& mesh, int32_t subMeshIndex, const Matrix4x4f& matrix,
                 uint32_t transformType)
{
    GfxDevice& device = GetGfxDevice();
    // The matrix has to be read before it is replaced, since the device holds the only copy.
    const Matrix4x4f saved = device.GetWorldMatrix();
    device.SetWorldMatrixAndType(matrix, transformType);
    if (subMeshIndex >= 0)
        DrawMeshSubmeshWithChannels(channelMask, mesh, subMeshIndex);
    else
        for (uint32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubmeshWithChannels(channelMask, mesh, static_cast<int32_t>(i));
    device.SetWorldMatrix(saved);
}

void DrawMeshNow(uint32_t channelMask, Mesh& mesh, int32_t subMeshIndex, const Matrix4x4f& matrix)
{
    DrawMeshNow(channelMask, mesh, subMeshIndex, matrix, 1);
}

void MeshNodeCleanup(RenderNode* nodes, uint32_t index)
{
    // The pointer stays in the node, so the cleanup must run once per node; a second run would
    // drop a reference that belongs to someone else.
    if (MeshRenderingData* data = static_cast<MeshRenderingData*>(nodes[index].customData))
        data->Release();
}

void MeshNodeDraw(const RenderNode* nodes, uint32_t index, uint32_t channelMask, int32_t subMeshIndex)
{
    const RenderNode& node = nodes[index];
    const MeshRenderingData* data = static_cast<const MeshRenderingData*>(node.customData);
    if (data == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    MeshBuffersForDraw buffers;
    DrawBuffersRange range;
    // The range is prepared first, so a node with nothing to draw leaves the device's shader
    // properties untouched.
    if (!data->PrepareSubMeshDrawRange(buffers, range, device, channelMask,
                                       static_cast<uint32_t>(std::max(subMeshIndex, 0)), 0))
        return;
    SelectSurfaceAndApply(device, node, subMeshIndex);
    DrawBuffersWithIndexTopology(device, buffers, &range, 1);
}

const MeshNodeCallbacks& GetMeshNodeCallbacks()
{
    static const MeshNodeCallbacks callbacks = {&MeshNodeCleanup, &MeshNodeDraw};
    return callbacks;
}
