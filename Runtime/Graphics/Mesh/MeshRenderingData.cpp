/*
 * Captures a mesh's geometry and buffers for a later draw and turns them into what the device
 * needs. Init takes the references, GetDrawBuffers and PrepareSubMeshDrawRange read them at draw
 * time, and Release gives them back, so an Init needs one matching Release after the last draw.
 */
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

bool AreTessellationStagesActive(GfxDevice& device)
{
    return device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
}

DrawBuffersRange ToDrawBuffersRange(const MeshDrawRange& r)
{
    DrawBuffersRange range;
    range.topology = static_cast<GfxPrimitiveType>(r.topology);
    range.firstIndexByte = r.firstByte;
    range.indexCount = r.indexCount;
    range.baseVertex = r.baseVertex;
    range.firstVertex = r.firstVertex;
    range.vertexCount = r.vertexCount;
    range.instanceCount = 0;
    return range;
}

void MeshRenderingData::Init(Mesh& mesh, Mesh* additionalStreams, GfxBuffer* stream0, GfxBuffer* extra)
{
    mesh.UploadIfStale();
    sharedData = mesh.AcquireSharedMeshData();
    meshBuffers = mesh.AcquireMeshBuffers();
    additionalSharedData = nullptr;
    additionalMeshBuffers = nullptr;
    if (additionalStreams != nullptr)
    {
        additionalStreams->UploadIfStale();
        additionalSharedData = additionalStreams->AcquireSharedMeshData();
        additionalMeshBuffers = additionalStreams->AcquireMeshBuffers();
    }
    // Both are stored as plain pointers with no reference taken here, and Release leaves them
    // alone, so their owner has to keep the buffers alive until the draw is done.
    stream0Replacement = stream0;
    extraBuffer = extra;
}

void MeshRenderingData::Release()
{
    Mesh::ReleaseSharedBlock(sharedData);
    Mesh::ReleaseSharedBlock(additionalSharedData);
    Mesh::ReleaseSharedBlock(meshBuffers);
    Mesh::ReleaseSharedBlock(additionalMeshBuffers);
    // With the pointers cleared, a later GetDrawBuffers returns false and a second Release has no
    // reference left to drop.
    sharedData = additionalSharedData = nullptr;
    meshBuffers = additionalMeshBuffers = nullptr;
}

bool MeshRenderingData::GetDrawBuffers(MeshBuffersForDraw& out, uint32_t wantedChannels, uint32_t flags,
                                       bool useExtraBuffer) const
{
    if (sharedData == nullptr || meshBuffers == nullptr)
        return false;
    if (!Mesh::FillMeshBuffers(out, *sharedData, additionalSharedData, *meshBuffers, additionalMeshBuffers,
                               wantedChannels, useExtraBuffer ? extraBuffer : nullptr, flags))
        return false;
    // Only the buffer is swapped. The layout FillMeshBuffers set for stream 0 stays, so the
    // replacement has to match it.
    if (stream0Replacement != nullptr)
    {
        out.streams[0].buffer = stream0Replacement;
        if (out.streamCount < 1)
            out.streamCount = 1;
    }
    return true;
}

bool MeshRenderingData::PrepareSubMeshDrawRange(MeshBuffersForDraw& buffers, DrawBuffersRange& range, GfxDevice& device,
                                                uint32_t wantedChannels, uint32_t submesh, uint32_t flags) const
{
    if (!GetDrawBuffers(buffers, wantedChannels, flags, false) || sharedData->subMeshes.empty())
        return false;
    // The tessellation test reads the device's current state, so the draw's shaders must be active
    // before this call.
    range = ToDrawBuffersRange(Mesh::GetSubMeshDrawRange(*sharedData, submesh, AreTessellationStagesActive(device)));
    return true;
}
