/*
 * Declares the encoders that write render, compute and copy work into a command buffer. The base
 * class holds the shared command buffer, the open flag and the binding checks, while the render
 * and compute encoders keep the current state and pass draws and dispatches on as MTLDrawRecord
 * values. State stays in place between calls, so a setter has to run before the draw or dispatch
 * that relies on it. A render encoder also surrounds its draws with the load and store actions of
 * its pass.
 */
#pragma once
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalObject.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalStates.h"

#include <memory>
#include <string>
#include <vector>

class MTLCommandBuffer;

// Slot counts, not highest indices: buffer and texture indices run from 0 to 30 and sampler
// indices from 0 to 15. With a count of 31, CheckBindingIndex refuses index 31.
enum
{
    kMTLMaxBufferBindings = 31,
    kMTLMaxTextureBindings = 31,
    kMTLMaxSamplerBindings = 16
};

// One slot of a buffer table. A default-constructed entry has a null buffer and offset 0, which is
// how an unbound slot looks.
struct MTLBufferBinding
{
    std::shared_ptr<MTLBuffer> buffer;
    size_t offset = 0;
};

class MTLCommandEncoder : public MTLObject
{
public:
    explicit MTLCommandEncoder(std::shared_ptr<MTLCommandBuffer> commandBuffer);
    ~MTLCommandEncoder() override;

    MTLDevice* device() const;
    virtual void endEncoding();
    virtual void pushDebugGroup(const std::string& name);
    virtual void popDebugGroup();
    // Does nothing by default, not even the open check, so a call after the encoder has ended
    // passes without a report.
    virtual void insertDebugSignpost(const std::string&) {}
    bool IsOpen() const { return m_Open; }

protected:
    // False, with a report naming the call, once the encoder has ended.
    bool CheckOpen(const char* what) const;
    void Retain(std::shared_ptr<const MTLObject> object);
    bool CheckBufferRange(const char* what, const MTLBuffer* buffer, size_t offset, size_t length) const;
    // CheckOpen, then a report naming the call when the index is not below the count.
    bool CheckBindingIndex(const char* what, uint32_t index, size_t count) const;
    // CheckBindingIndex, then the command buffer keeps the bound object alive; false when refused.
    bool RetainBinding(const char* what, uint32_t index, size_t count, std::shared_ptr<const MTLObject> object);
    // A state object the encoder uses from here on; the command buffer keeps it alive.
    template <class State>
    void SetState(const char* what, std::shared_ptr<State>& slot, const std::shared_ptr<State>& state)
    {
        // A refused call returns before anything changes, so the slot keeps the state it had when
        // the encoder ended.
        if (!CheckOpen(what))
            return;
        // The assignment below drops the encoder's reference to the previous state. Work already
        // encoded with that state relies on the command buffer's reference, which is why holding
        // it in the slot alone would not be enough.
        Retain(state);
        slot = state;
    }
    // The table is a parameter, so the same routine can serve vertex, fragment and compute
    // bindings; the name in the last parameter tells the reports apart.
    void SetBuffer(std::vector<MTLBufferBinding>& bindings, const std::shared_ptr<MTLBuffer>& buffer, size_t offset,
        uint32_t index, const char* what);
    // A new offset into the buffer already bound at the index (the caller has checked the encoder is open).
    void MoveBufferOffset(std::vector<MTLBufferBinding>& bindings, size_t offset, uint32_t index, const char* what);

    std::shared_ptr<MTLCommandBuffer> m_CommandBuffer;

private:
    // Open from construction. The flag is private, so a derived encoder cannot clear it directly:
    // an endEncoding override has to go through the base version for the encoder to end.
    bool m_Open = true;
    int m_DebugGroups = 0;
};

class MTLRenderCommandEncoder : public MTLCommandEncoder
{
public:
    // Checks the pass and adds its load actions to the command buffer.
    MTLRenderCommandEncoder(std::shared_ptr<MTLCommandBuffer> commandBuffer, const MTLRenderPassDescriptor& descriptor);

    void endEncoding() override;

    virtual void setRenderPipelineState(const std::shared_ptr<MTLRenderPipelineState>& state);
    virtual void setDepthStencilState(const std::shared_ptr<MTLDepthStencilState>& state);
    virtual void setVertexBuffer(const std::shared_ptr<MTLBuffer>& buffer, size_t offset, uint32_t index);
    // Keeps the buffer already bound at the index and changes just its offset, so setVertexBuffer
    // or setVertexBytes has to fill that index first.
    virtual void setVertexBufferOffset(size_t offset, uint32_t index);
    // SetBytes works on the same kind of table as SetBuffer, so inline bytes take up a buffer
    // index and replace what was bound there.
    virtual void setVertexBytes(const void* bytes, size_t length, uint32_t index);
    virtual void setFragmentBuffer(const std::shared_ptr<MTLBuffer>& buffer, size_t offset, uint32_t index);
    virtual void setFragmentBufferOffset(size_t offset, uint32_t index);
    virtual void setFragmentBytes(const void* bytes, size_t length, uint32_t index);
    virtual void setVertexTexture(const std::shared_ptr<MTLTexture>& texture, uint32_t index);
    virtual void setFragmentTexture(const std::shared_ptr<MTLTexture>& texture, uint32_t index);
    virtual void setVertexSamplerState(const std::shared_ptr<MTLSamplerState>& sampler, uint32_t index);
    virtual void setFragmentSamplerState(const std::shared_ptr<MTLSamplerState>& sampler, uint32_t index);
    virtual void setViewport(const MTLViewport& viewport);
    virtual void setScissorRect(const MTLScissorRect& rect);
    virtual void setCullMode(MTLCullMode mode);
    virtual void setFrontFacingWinding(MTLWinding winding);
    virtual void setTriangleFillMode(MTLTriangleFillMode mode);
    virtual void setStencilReferenceValue(uint32_t value);
    virtual void setDepthBias(float bias, float slopeScale, float clamp);
    virtual void setBlendColor(float red, float green, float blue, float alpha);
    // Store actions left "unknown" at the start of the pass are decided here, before it ends.
    virtual void setColorStoreAction(MTLStoreAction action, uint32_t index);
    virtual void setDepthStoreAction(MTLStoreAction action);
    virtual void setStencilStoreAction(MTLStoreAction action);

    virtual void drawPrimitives(MTLPrimitiveType type, uint32_t vertexStart, uint32_t vertexCount,
        uint32_t instanceCount = 1, uint32_t baseInstance = 0);
    // The base vertex is signed and is added to each index read from the buffer: index 5 with a
    // base of -3 fetches vertex 2.
    virtual void drawIndexedPrimitives(MTLPrimitiveType type, uint32_t indexCount, MTLIndexType indexType,
        const std::shared_ptr<MTLBuffer>& indexBuffer, size_t indexBufferOffset, uint32_t instanceCount = 1,
        int32_t baseVertex = 0, uint32_t baseInstance = 0);
    // The vertex and instance counts lie in the indirect buffer and not in the arguments, so they
    // cannot be checked from the call alone.
    virtual void drawPrimitivesIndirect(MTLPrimitiveType type, const std::shared_ptr<MTLBuffer>& indirectBuffer,
        size_t indirectBufferOffset);
    virtual void drawIndexedPrimitivesIndirect(MTLPrimitiveType type, MTLIndexType indexType,
        const std::shared_ptr<MTLBuffer>& indexBuffer, size_t indexBufferOffset,
        const std::shared_ptr<MTLBuffer>& indirectBuffer, size_t indirectBufferOffset);

    virtual void setTessellationFactorBuffer(const std::shared_ptr<MTLBuffer>& buffer, size_t offset,
        size_t instanceStride);
    virtual void setTessellationFactorScale(float scale);
    // Patches of a tessellation pipeline; no control-point index buffer is supported here.
    virtual void drawPatches(uint32_t numberOfPatchControlPoints, uint32_t patchStart, uint32_t patchCount,
        const std::shared_ptr<MTLBuffer>& patchIndexBuffer, size_t patchIndexBufferOffset, uint32_t instanceCount,
        uint32_t baseInstance);

    uint32_t SampleCount() const { return m_SampleCount; }

private:
    // One target of the pass with its optional resolve target. The default clear value is opaque
    // black for a colour; read as depth, the same default gives 0, so a depth clear of 1 has to be
    // written explicitly.
    struct Attachment
    {
        std::shared_ptr<MTLTexture> texture, resolveTexture;
        uint32_t level = 0, slice = 0, resolveLevel = 0, resolveSlice = 0;
        MTLLoadAction load = MTLLoadActionDontCare;
        MTLStoreAction store = MTLStoreActionDontCare;
        double clear[4] = {0, 0, 0, 1}; // colour; depth in [0]; stencil in [1]
    };
    // Colour attachments take slots 0 to 7, ahead of depth and stencil. A colour index must stay
    // below kDepth, since 8 would land on the depth slot. Changing the number of colours means
    // moving all three values together.
    enum { kDepth = 8, kStencil = 9, kAttachmentCount = 10 };

    bool CheckPass();
    void AddLoadActions();
    void AddStoreActions();
    // Takes the attachment by reference, so colour, depth and stencil can share one rule for
    // settling a store action.
    void DecideStoreAction(const char* what, Attachment& attachment, MTLStoreAction action);
    // The ends are 64-bit so that start plus count cannot wrap. Start 4294967295 with count 2 ends
    // at 4294967297, which 32 bits would turn into 1 and let pass a range check; callers must
    // widen before adding. The flag exists because the vertices an indexed draw reaches depend on
    // the index buffer's contents.
    bool ValidateDraw(const char* what, uint64_t vertexEnd, uint64_t instanceEnd, bool checkVertexRanges);
    void Record(MTLDrawRecord record);
    // Has the same parameters as MoveBufferOffset, which leaves the open check to its caller; keep
    // that check ahead of it on this path.
    void SetBufferOffset(std::vector<MTLBufferBinding>& bindings, size_t offset, uint32_t index, const char* what);
    void SetBytes(std::vector<MTLBufferBinding>& bindings, const void* bytes, size_t length, uint32_t index,
        const char* what);

    Attachment m_Attachments[kAttachmentCount];
    uint32_t m_SampleCount = 1;
    bool m_PassValid = false;
    std::shared_ptr<MTLRenderPipelineState> m_Pipeline;
    std::shared_ptr<MTLDepthStencilState> m_DepthStencil;
    // These tables have no size here, unlike the compute encoder's, so they must be given their
    // full length before a slot is indexed.
    std::vector<MTLBufferBinding> m_VertexBuffers, m_FragmentBuffers;
    std::vector<std::shared_ptr<MTLTexture>> m_VertexTextures, m_FragmentTextures;
    MTLViewport m_Viewport;
    MTLScissorRect m_Scissor;
    // The defaults for culling, winding and fill match Metal's own, so a pass that never sets them
    // draws both faces, filled.
    MTLCullMode m_CullMode = MTLCullModeNone;
    MTLWinding m_Winding = MTLWindingClockwise;
    MTLTriangleFillMode m_FillMode = MTLTriangleFillModeFill;
    uint32_t m_StencilReference = 0;
    MTLBufferBinding m_TessellationFactors;
    // Bytes between the factors of successive instances. With offset 128 and stride 64, instance 2
    // starts at 128 + 2 * 64 = 256; with stride 0 the instances share one set.
    size_t m_TessellationFactorStride = 0;
    float m_TessellationFactorScale = 1.0f;
};

class MTLComputeCommandEncoder : public MTLCommandEncoder
{
public:
    using MTLCommandEncoder::MTLCommandEncoder;

    virtual void setComputePipelineState(const std::shared_ptr<MTLComputePipelineState>& state);
    virtual void setBuffer(const std::shared_ptr<MTLBuffer>& buffer, size_t offset, uint32_t index);
    virtual void setBufferOffset(size_t offset, uint32_t index);
    virtual void setBytes(const void* bytes, size_t length, uint32_t index);
    virtual void setTexture(const std::shared_ptr<MTLTexture>& texture, uint32_t index);
    virtual void setSamplerState(const std::shared_ptr<MTLSamplerState>& sampler, uint32_t index);
    virtual void setThreadgroupMemoryLength(size_t length, uint32_t index);
    virtual void setStageInRegion(const MTLRegion& region);
    // The first size counts groups, not threads: 4 x 2 x 1 groups of 8 x 8 x 1 threads run 8 * 64
    // = 512 threads.
    virtual void dispatchThreadgroups(const MTLSize& threadgroups, const MTLSize& threadsPerThreadgroup);
    virtual void dispatchThreadgroupsWithIndirectBuffer(const std::shared_ptr<MTLBuffer>& indirectBuffer,
        size_t indirectBufferOffset, const MTLSize& threadsPerThreadgroup);

private:
    // Takes just the group size, the one argument that both direct and indirect dispatches have at
    // the time of the call.
    bool ValidateDispatch(const char* what, const MTLSize& threadsPerThreadgroup);
    void Record(MTLDrawRecord record);

    std::shared_ptr<MTLComputePipelineState> m_Pipeline;
    // Sized here because the constructor is inherited from the base class and so has no body in
    // which to do it.
    std::vector<MTLBufferBinding> m_Buffers = std::vector<MTLBufferBinding>(kMTLMaxBufferBindings);
    // Unlike the render encoder, this one has no texture table among its fields, just a number.
    uint32_t m_TextureCount = 0;
    MTLRegion m_StageInRegion;
};

// Has no fields of its own: each copy or fill carries its full description in its arguments, so no
// call depends on an earlier setter.
class MTLBlitCommandEncoder : public MTLCommandEncoder
{
public:
    using MTLCommandEncoder::MTLCommandEncoder;

    virtual void copyFromBuffer(const std::shared_ptr<MTLBuffer>& source, size_t sourceOffset,
        const std::shared_ptr<MTLBuffer>& destination, size_t destinationOffset, size_t size);
    virtual void copyFromTexture(const std::shared_ptr<MTLTexture>& source, uint32_t sourceSlice, uint32_t sourceLevel,
        const MTLOrigin& sourceOrigin, const MTLSize& sourceSize, const std::shared_ptr<MTLTexture>& destination,
        uint32_t destinationSlice, uint32_t destinationLevel, const MTLOrigin& destinationOrigin);
    // Row and image strides are in bytes and may exceed the copied size. With offset 256 and 1024
    // bytes per row, row 3 of the first image starts at 256 + 3 * 1024 = 3328.
    virtual void copyFromBufferToTexture(const std::shared_ptr<MTLBuffer>& source, size_t sourceOffset,
        size_t sourceBytesPerRow, size_t sourceBytesPerImage, const MTLSize& sourceSize,
        const std::shared_ptr<MTLTexture>& destination, uint32_t destinationSlice, uint32_t destinationLevel,
        const MTLOrigin& destinationOrigin);
    virtual void copyFromTextureToBuffer(const std::shared_ptr<MTLTexture>& source, uint32_t sourceSlice,
        uint32_t sourceLevel, const MTLOrigin& sourceOrigin, const MTLSize& sourceSize,
        const std::shared_ptr<MTLBuffer>& destination, size_t destinationOffset, size_t destinationBytesPerRow,
        size_t destinationBytesPerImage);
    // Fills every level below the first with a box filter of the level above.
    virtual void generateMipmapsForTexture(const std::shared_ptr<MTLTexture>& texture);
    // The value is a single byte repeated over the range, so filling with 1 makes each 32-bit word
    // read 0x01010101, not 1.
    virtual void fillBuffer(const std::shared_ptr<MTLBuffer>& buffer, MTLRange range, uint8_t value);
    virtual void synchronizeResource(const std::shared_ptr<MTLResource>& resource);

private:
    // Shared by both directions, with toTexture choosing which side is written. Origin, slice and
    // level describe the texture side either way, and offset and strides the buffer side.
    void BufferTextureCopy(const char* what, const std::shared_ptr<MTLBuffer>& buffer, size_t offset, size_t bytesPerRow,
        size_t bytesPerImage, const MTLSize& size, const std::shared_ptr<MTLTexture>& texture, uint32_t slice,
        uint32_t level, const MTLOrigin& origin, bool toTexture);
};
