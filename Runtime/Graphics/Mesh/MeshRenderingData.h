#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDrawTypes.h"

class GfxBuffer;
class GfxDevice;
class Mesh;
class MeshBuffers;
class SharedMeshData;
struct MeshBuffersForDraw;
struct MeshDrawRange;

// Hull or domain shaders draw the submesh as patches: strips come triangulated, quads stay quads.
bool AreTessellationStagesActive(GfxDevice& device);
DrawBuffersRange ToDrawBuffersRange(const MeshDrawRange& range);

// What a renderer captures when it queues a mesh: counted references on the geometry and its
// buffers, so the draw sees the mesh as it was even when the mesh changes or goes away meanwhile.
struct MeshRenderingData
{
    SharedMeshData* sharedData;
    SharedMeshData* additionalSharedData;
    MeshBuffers* meshBuffers;
    MeshBuffers* additionalMeshBuffers;
    GfxBuffer* stream0Replacement;
    GfxBuffer* extraBuffer;

    // Uploads a stale mesh first, so the captured buffers match the captured geometry.
    void Init(Mesh& mesh, Mesh* additionalStreams, GfxBuffer* stream0, GfxBuffer* extra);
    void Release();
    bool GetDrawBuffers(MeshBuffersForDraw& out, uint32_t wantedChannels, uint32_t flags, bool useExtraBuffer) const;
    // Fails without buffers or submeshes; the submesh index is cut to the last submesh.
    bool PrepareSubMeshDrawRange(MeshBuffersForDraw& buffers, DrawBuffersRange& range, GfxDevice& device,
                                 uint32_t wantedChannels, uint32_t submesh, uint32_t flags) const;
};
