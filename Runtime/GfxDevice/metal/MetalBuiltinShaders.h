#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

class GfxDeviceMetalBase;
class MTLBuffer;
class MTLFunction;
class MTLRenderPipelineState;
class MTLTexture;
class MTLVertexDescriptor;

// The device's own blit shader: draws one texture level into another with a full-target quad, for copies
// a blit encoder cannot do.
class MetalBuiltinShaders
{
public:
    // Prepares drawing into the destination; false without the shader's functions.
    bool Create(const std::shared_ptr<MTLTexture>& destination);
    // Draws the source level into the prepared destination's slice and level; the device's active
    // targets stay as they were. With fitAspect the source keeps its aspect ratio, centred, and the
    // bars around it are cleared to opaque black.
    void Blit(GfxDeviceMetalBase& device, const std::shared_ptr<MTLTexture>& source, uint32_t sourceSlice,
              uint32_t sourceLevel, uint32_t destinationSlice, uint32_t destinationLevel, bool fitAspect);
    // Blit of the texture registered for the ID (its resolve texture when it has one), level and slice 0.
    void BlitTextureID(GfxDeviceMetalBase& device, uint32_t textureID, bool fitAspect);
    void Release();

private:
    std::shared_ptr<MTLFunction> m_VertexFunction;
    std::shared_ptr<MTLFunction> m_FragmentFunction;
    std::shared_ptr<MTLBuffer> m_VertexBuffer;
    std::shared_ptr<MTLBuffer> m_IndexBuffer;
    std::shared_ptr<MTLRenderPipelineState> m_Pipeline;
    std::shared_ptr<MTLVertexDescriptor> m_VertexDescriptor;
    std::shared_ptr<MTLTexture> m_Destination;
};

// The blit shader copies use, made on first need.
MetalBuiltinShaders& GetBuiltinBlitShaders();

// kind 1: no initial bytes; kind 2: write-combined CPU cache.
std::shared_ptr<MTLBuffer> CreateMetalBuffer(const void* bytes, size_t length, int kind);

const char* GetVuruzVersionUnderscoreRevision();
