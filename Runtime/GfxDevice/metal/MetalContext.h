#pragma once
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/metal/MetalConstantBufferStore.h"

#include <cstdint>
#include <memory>

class GfxDevice;
class FrameTimingManagerMetal;
class GfxDeviceMetalBase;
class GpuProgram;
class GpuProgramMetal;
class GpuProgramParameters;
class MTLBlitCommandEncoder;
class MTLCommandBuffer;
class MTLCommandQueue;
class MTLComputeCommandEncoder;
class MTLRenderCommandEncoder;
class MTLRenderPassDescriptor;
class MTLTexture;
class MetalScratchBuffer;
struct DeviceBlendState;
struct MetalGpuTimeSink;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;
struct RenderSurfaceBase;

// The Metal device's command recording state: the frame's command buffer, a second one for compute
// work recorded outside it, the open encoder, and the state the encoders are set up from. Touched only
// on the device's thread.
class MetalContext
{
public:
    typedef void (*EndRenderEncoderCallback)(void* argument);

    // Submit modes: commit only, commit and wait until scheduled, commit and wait until completed.
    enum SubmitMode
    {
        kSubmitNoWait = 0,
        kSubmitWaitScheduled = 1,
        kSubmitWaitCompleted = 2,
    };

    MetalContext();
    ~MetalContext();
    MetalContext(const MetalContext&) = delete;
    MetalContext& operator=(const MetalContext&) = delete;

    void EnsureCommandBuffer();
    void CreateCommandBuffer();
    // Any mode other than 1 and 2 acts as 0.
    void SubmitCommandBuffer(int mode);
    void BeginRenderEncoder(const std::shared_ptr<MTLRenderPassDescriptor>& descriptor);
    void EndRenderEncoder();
    MTLComputeCommandEncoder* GetComputeEncoder();
    void BeginComputeEncoder();
    void BeginComputeEncoderOn(const std::shared_ptr<MTLCommandBuffer>& commandBuffer);
    void EndComputeEncoder();
    // A new blit encoder on the frame's command buffer; the caller ends it.
    std::shared_ptr<MTLBlitCommandEncoder> GetBlitEncoder();
    void SetAttachmentResolve(int index, bool value);
    bool GetAttachmentResolve(int index) const { return index >= 0 && index < 8 && m_AttachmentResolve[index]; }
    // Per colour attachment whose active surface is the given one: set its resolve flag; read the
    // resolve texture the open pass's descriptor gives it (null between passes or for no such attachment).
    void SetResolveForSurface(const RenderSurfaceBase* surface, bool value);
    std::shared_ptr<MTLTexture> GetResolveTextureForSurface(const RenderSurfaceBase* surface) const;
    void SetEndRenderEncoderCallback(EndRenderEncoderCallback callback, void* argument);

    // The device that owns the context (its state is invalidated on a queue change) and the scratch
    // buffer told about every submit.
    void SetOwner(GfxDevice* device) { m_Owner = device; }
    void SetMainScratchBuffer(MetalScratchBuffer* scratch) { m_MainScratch = scratch; }
    // With a manager, every command buffer made from now on (the frame's and the compute one) adds its
    // GPU time to the manager's current record when it completes. Null turns the timing off, and
    // buffers still in flight then add nothing: the device passes null before its manager goes.
    void SetFrameTiming(FrameTimingManagerMetal* timing);
    // The texture behind the back-buffer colour surface this frame (the drawable's).
    void SetBackBufferTexture(const std::shared_ptr<MTLTexture>& texture) { m_BackBufferTexture = texture; }
    std::shared_ptr<MTLTexture> GetBackBufferTexture() const { return m_BackBufferTexture.lock(); }

    const std::shared_ptr<MTLCommandBuffer>& GetCommandBuffer() const { return m_CommandBuffer; }
    const std::shared_ptr<MTLCommandBuffer>& GetComputeCommandBuffer() const { return m_ComputeCommandBuffer; }
    MTLRenderCommandEncoder* GetRenderEncoder() const { return m_RenderEncoder.get(); }
    // The descriptor the open pass was begun with; null between passes.
    const MTLRenderPassDescriptor* GetRenderPassDescriptor() const { return m_RenderPassDescriptor.get(); }
    const std::shared_ptr<MTLCommandQueue>& GetCurrentQueue() const { return m_CurrentQueue; }
    bool IsRenderEncoderOpen() const { return m_RenderEncoderOpen; }
    bool TargetsBackBuffer() const { return m_TargetsBackBuffer; }
    bool IsSplitPending() const { return m_SplitPending; }
    void SetSplitPending(bool pending) { m_SplitPending = pending; }

    // Viewport and scissor, fixed-function state objects and the stencil reference.
    GfxRectInt viewport;
    GfxRectInt scissorRect;
    bool scissorEnabled = false;
    const DeviceBlendState* blendState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
    const DeviceDepthState* depthState = nullptr;
    const DeviceStencilState* stencilState = nullptr;
    int32_t stencilRef = -1;

    // The programs set per shader type and their parameters; the vertex and fragment stages draw.
    // Registers their constant buffers in the store, builds the built-in matrix tables and applies
    // the programs' values.
    void SetShaders(GfxDeviceMetalBase& device, GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                    const uint8_t* const* parameterData);
    GpuProgramMetal* programs[6] = {};
    const GpuProgramParameters* parameters[6] = {};
    MetalConstantBufferStore constantBuffers;

    // Where each stage's program keeps the six built-in matrices (object-to-world, world-to-object,
    // view, inverse view, projection, view-projection).
    struct BuiltinMatrixGroup
    {
        uint8_t stageMask = 0;
        uint32_t offset[3] = {0, 0, 0};
        int32_t entry[3] = {-1, -1, -1};
    };
    BuiltinMatrixGroup builtinMatrices[6];

    // The active render-target set: color[0] and depth are never null.
    RenderTargetsDesc activeTargets;
    // The format set of the most recently begun pass in the device's table.
    uint16_t renderTargetFormatSetIndex = 0;

private:
    std::shared_ptr<MTLCommandQueue> ChooseQueue() const;
    void AddGpuTimeHandler(MTLCommandBuffer& commandBuffer) const;

    std::shared_ptr<MTLCommandQueue> m_CurrentQueue;
    std::shared_ptr<MTLCommandBuffer> m_CommandBuffer;
    std::shared_ptr<MTLCommandBuffer> m_ComputeCommandBuffer;
    std::shared_ptr<MTLRenderCommandEncoder> m_RenderEncoder;
    std::shared_ptr<MTLComputeCommandEncoder> m_ComputeEncoder;
    bool m_TargetsBackBuffer = false;
    bool m_SplitPending = false;
    bool m_AttachmentResolve[8] = {};
    std::shared_ptr<MTLRenderPassDescriptor> m_RenderPassDescriptor;
    bool m_RenderEncoderOpen = false;
    std::weak_ptr<MTLTexture> m_BackBufferTexture;
    EndRenderEncoderCallback m_EndRenderEncoderCallback = nullptr;
    void* m_EndRenderEncoderArgument = nullptr;
    GfxDevice* m_Owner = nullptr;
    MetalScratchBuffer* m_MainScratch = nullptr;
    std::shared_ptr<MetalGpuTimeSink> m_GpuTimeSink;
};

// Runs a member function of the object inside an autorelease pool. The stand-in's objects are
// reference counted, so the pool has nothing to drain; the call shape stays that of the render thread.
template <typename Object, typename Function, typename Argument>
auto RunWithAutoreleasePool(Object* object, Function function, Argument argument) -> decltype((object->*function)(argument))
{
    return (object->*function)(argument);
}
