#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"

class GfxDevice;
class MeshVertexFormat;

// Usage modes of a mesh's device buffers.
enum : uint32_t
{
    kGfxBufferUsageStatic = 0,
    kGfxBufferUsageDynamic = 1,
};

// The device buffers of one piece of mesh geometry, shared by counted reference with the render
// nodes that draw it. The buffers are deleted through the device, never by the destructor.
class MeshBuffers : public ThreadSharedObject
{
public:
    struct Stream
    {
        GfxBuffer* buffer = nullptr;
        uint32_t stride = 0;
    };

    explicit MeshBuffers(MemLabelId label) : ThreadSharedObject(label) {}

    void ReleaseIndexBuffer(GfxDevice& device);
    void ReleaseVertexBuffer(GfxDevice& device, int stream);
    void ReleaseAll(GfxDevice& device);
    // Updates in place when the description matches and the usage allows it, else recreates.
    void UploadIndexBuffer(GfxDevice& device, const GfxBufferDesc& desc, const void* data);
    void UploadVertexBuffer(GfxDevice& device, int stream, const GfxBufferDesc& desc, const void* data);

    // Gives up an owner's reference to a set that render nodes may still draw. Its device buffers go
    // once no node holds it: at once when none does, else at an end of frame through the device's
    // end-of-frame queue. Without a queue a held set is left to its holders, buffers and all.
    static void Retire(MeshBuffers* buffers);

    GfxBuffer* indexBuffer = nullptr;
    Stream vertexStreams[4];
    MeshVertexFormat* vertexFormat = nullptr;

protected:
    ~MeshBuffers() override {}
};

bool IsBufferUpdatableInPlace(const GfxBuffer& buffer, const GfxBufferDesc& desc);
