/*
 * Sets up the bookkeeping of a Metal device, clears what it remembers of encoder state, and closes
 * a frame's GPU work. Flush goes in a fixed order: end the render pass, submit under the frame
 * throttle, then ready the scratch and constant buffers for new work. Operations that need the
 * real device look it up through GetGfxDeviceMetal, so a device used by graphics jobs shares its
 * declarations, compute buffers and flushes. The stereo methods are the targets of the StereoImpl
 * forwarder and end in the same viewport and scissor helpers or context.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/CappedSemaphore.h"

GfxDeviceMetalBase::GfxDeviceMetalBase(MemLabelId label)
    : GfxDeviceMetalDefaults(label), m_StereoImpl(*this),
      m_AsyncDataPool(kMemGfxDevice, false, "AsyncDataPool", kAsyncDataElementSize, 256, kAsyncDataElementSize)
{
    // The changed-slot arrays have no initialiser in the class, so this loop gives them their
    // first values.
    for (int stage = 0; stage < kStageCount; ++stage)
        ResetStageBindings(stage);
    m_Context.SetOwner(this);
    GfxDeviceMetalBase::InvalidateState();
    GfxDevice::ResetFrameStats();
    SetRenderer(kGfxRendererMetal);
    // Immediate and transient geometry reach the encoder through chunks of the scratch buffers.
    SetDynamicVBOFactory(&DynamicVBO::Create);
    m_MaxBufferedFrames = 4;
    m_State.depthBias = 0.0f;
    m_State.slopeDepthBias = 0.0f;
    m_State.userBackface = false;
    m_State.stateDirty = true;
    BindSinglePassStereo(&m_StereoImpl);
}

GfxDeviceMetalBase::~GfxDeviceMetalBase() {}

void GfxDeviceMetalBase::ResetStageBindings(int stage)
{
    for (int slot = 0; slot < kBufferSlots; ++slot)
    {
        // Drops this table's reference to the buffer; a bound buffer is otherwise kept alive by
        // its slot.
        m_BoundBuffers[stage][slot].reset();
        m_BoundOffsets[stage][slot] = 0;
    }
    m_BuffersChanged[stage][0] = m_BuffersChanged[stage][1] = -1;
    m_OffsetsChanged[stage][0] = m_OffsetsChanged[stage][1] = -1;
}

void GfxDeviceMetalBase::ResetComputeBindings()
{
    ResetStageBindings(0);
    m_LastComputePipeline = nullptr;
    m_CurrentComputeProgram = nullptr;
}

void GfxDeviceMetalBase::InvalidateState()
{
    // Not the base device's version: the user backface and forced cull modes survive a command-buffer
    // change, only what the encoders hold is forgotten.
    m_RasterStateChanged = true;
    m_DepthStencilStateChanged = true;
    // Stages 1 and 2 are reset here, stage 0 through ResetComputeBindings below, which also
    // forgets the compute pipeline and program.
    ResetStageBindings(1);
    ResetStageBindings(2);
    m_LastRenderPipeline = nullptr;
    ResetComputeBindings();
    m_Context.stencilRef = -1;
    m_Context.constantBuffers.InvalidateBindings();
}

void* GfxDeviceMetalBase::GetNativeGfxDevice()
{
    return gMetalDevice.get();
}

VertexDeclaration* GfxDeviceMetalBase::CreateVertexDeclaration(const VertexChannelsInfo& layout)
{
    // Devices of graphics jobs share the real device's declarations.
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    // The qualified name skips virtual dispatch and runs the real device's own version; without a
    // device the result is null.
    return device != nullptr ? device->GfxDeviceMetal::CreateVertexDeclaration(layout) : nullptr;
}

// Frames

void GfxDeviceMetalBase::BeginFrame()
{
    SetInsideFrame(true);
    SetStateDirty(true);
    if (m_FrameTimingStats)
        m_FrameTiming.BeginFrame(FrameTimingManagerMetal::NowTicks());
}

void GfxDeviceMetalBase::EndFrame()
{
    SetInsideFrame(false);
    SetStateDirty(true);
    if (m_FrameTimingStats)
        m_FrameTiming.EndFrame(FrameTimingManagerMetal::NowTicks());
}

void GfxDeviceMetalBase::Flush()
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    // Called on a graphics-job device, the whole flush works on the real device; this object is
    // used only when there is none.
    GfxDeviceMetalBase& self = device != nullptr ? static_cast<GfxDeviceMetalBase&>(*device) : *this;
    self.EndCurrentRenderPass(0);
    self.ThrottleAndSubmit();
    self.StartFrameResources();
}

void GfxDeviceMetalBase::ThrottleAndSubmit()
{
    // With no semaphore there is no throttle, and no handler publishes a completed frame.
    if (gFrameSemaphore == nullptr)
        return m_Context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
    gFrameSemaphore->WaitForSignal();
    const std::shared_ptr<MTLCommandBuffer>& commandBuffer = m_Context.GetCommandBuffer();
    // Without a command buffer no completion would ever return the slot just taken, so the other
    // branch signals at once.
    if (commandBuffer)
    {
        // Captured by value because the counter may move on before the GPU finishes: if frame 7
        // completes when the counter is at 9, the handler still publishes 7.
        const int32_t frame = gMetalFrameCounter.load(std::memory_order_acquire);
        CappedSemaphore* semaphore = gFrameSemaphore;
        commandBuffer->addCompletedHandler([frame, semaphore](MTLCommandBuffer&) {
            // Published before the signal, so a thread woken by the slot already sees this frame
            // as completed.
            gLastCompletedFrame.store(frame, std::memory_order_release);
            semaphore->Signal();
        });
    }
    else
        gFrameSemaphore->Signal();
    // Submission comes last because Metal accepts completion handlers only before the commit.
    m_Context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
}

void GfxDeviceMetalBase::StartFrameResources()
{
    // Both scratch pointers start null and belong to GfxDeviceMetal, hence the checks.
    if (m_MainScratch != nullptr)
        m_MainScratch->Update();
    m_Context.constantBuffers.FrameStart();
    if (m_HeapScratch != nullptr)
        m_HeapScratch->Update();
    PurgeRetiredScratchRecords(false);
}

void GfxDeviceMetalBase::SplitCommandBufferIfEnabled()
{
    if (!GetGraphicsCapsMetal().metalSplitCommandBuffers)
        return;
    // A command buffer cannot be committed while an encoder is open on it, so the split is then
    // left pending.
    if (!m_Context.IsRenderEncoderOpen())
        m_Context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
    else
        m_Context.SetSplitPending(true);
}

// Stereo

void GfxDeviceMetalBase::StereoSetViewport(const GfxRectInt& rect)
{
    ApplyViewport(rect);
}

void GfxDeviceMetalBase::StereoEnableScissor(bool enable)
{
    m_Context.scissorEnabled = enable;
}

void GfxDeviceMetalBase::StereoSetScissorRect(const GfxRectInt& rect)
{
    // The flip edits its argument in place, so it works on a copy, relative to the first active
    // colour target.
    GfxRectInt flipped = rect;
    FlipRectForSurface(m_Context.activeTargets.color[0], flipped);
    ApplyScissorRect(flipped);
}

BufferMetal* GfxDeviceMetalBase::LookupComputeBuffer(uint32_t id)
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    return device != nullptr ? device->FindComputeBuffer(id) : nullptr;
}
