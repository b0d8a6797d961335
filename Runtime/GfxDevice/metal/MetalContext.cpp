/*
 * Records the device's GPU work into command buffers and commits them. EnsureCommandBuffer picks
 * the queue and makes the frame's buffer; BeginRenderEncoder opens a pass on it, and
 * EndRenderEncoder settles store actions, closes the pass and carries out a pending split. Compute
 * work has one encoder slot, used either on the frame's buffer or on the separate one
 * GetComputeEncoder makes. SubmitCommandBuffer commits the compute buffer first, then the frame's,
 * and drops both, so later work starts on new ones.
 */
#include "Runtime/GfxDevice/metal/MetalContext.h"

#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/metal/FrameTimingManagerMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"

#include <algorithm>
#include <mutex>

// Where the completion handlers of timed command buffers add their GPU time. Handlers hold it, so it
// outlives the device; the device cuts the link before its manager is destroyed, and the lock keeps a
// handler from using the manager while that happens.
struct MetalGpuTimeSink
{
    std::mutex mutex;
    FrameTimingManagerMetal* timing = nullptr;
};

MetalContext::MetalContext() {}

MetalContext::~MetalContext()
{
    // Comes first, since handlers of buffers still in flight hold the sink and would go on using
    // the manager.
    SetFrameTiming(nullptr);
    if (m_RenderEncoder && m_RenderEncoder->IsOpen())
        m_RenderEncoder->endEncoding();
    if (m_ComputeEncoder && m_ComputeEncoder->IsOpen())
        m_ComputeEncoder->endEncoding();
}

std::shared_ptr<MTLCommandQueue> MetalContext::ChooseQueue() const
{
    // No XR device is registered in this system, so the display's second queue is never chosen.
    MetalShell* shell = GetMetalShell();
    return shell != nullptr ? shell->ShellMainDisplayCommandQueue() : m_CurrentQueue;
}

void MetalContext::EnsureCommandBuffer()
{
    std::shared_ptr<MTLCommandQueue> queue = ChooseQueue();
    // A command buffer stays tied to the queue that made it, so the old one is submitted before
    // the new queue is taken. The submit clears m_CommandBuffer, and the last test then makes a
    // new one.
    if (m_CurrentQueue && m_CommandBuffer && queue != m_CurrentQueue)
    {
        // Bindings belong to the old command buffer; the next draws set everything again.
        GfxDevice* real = GetUncheckedRealGfxDevice();
        if (real == nullptr)
            real = m_Owner;
        if (real != nullptr)
            real->InvalidateState();
        SubmitCommandBuffer(kSubmitNoWait);
    }
    m_CurrentQueue = queue;
    if (!m_CommandBuffer)
        CreateCommandBuffer();
}

void MetalContext::CreateCommandBuffer()
{
    if (!m_CurrentQueue)
        return;
    m_CommandBuffer = m_CurrentQueue->commandBuffer();
    // Metal takes completion handlers only before the commit, so the handler goes on at creation.
    if (m_CommandBuffer && m_GpuTimeSink)
        AddGpuTimeHandler(*m_CommandBuffer);
}

void MetalContext::SetFrameTiming(FrameTimingManagerMetal* timing)
{
    if (m_GpuTimeSink)
    {
        std::lock_guard<std::mutex> lock(m_GpuTimeSink->mutex);
        if (m_GpuTimeSink->timing == timing)
            return;
        m_GpuTimeSink->timing = nullptr;
    }
    // The lock has been released by now, as this reset may destroy the sink and its mutex. A new
    // manager gets a new sink: in-flight buffers keep the old one, now null, so their times never
    // reach it.
    m_GpuTimeSink.reset();
    if (timing != nullptr)
    {
        m_GpuTimeSink = std::make_shared<MetalGpuTimeSink>();
        m_GpuTimeSink->timing = timing;
    }
}

void MetalContext::AddGpuTimeHandler(MTLCommandBuffer& commandBuffer) const
{
    // Every buffer counts, not only the one the present submits: read-backs, splits and the compute
    // buffer are committed earlier in the frame.
    std::shared_ptr<MetalGpuTimeSink> sink = m_GpuTimeSink;
    commandBuffer.addCompletedHandler([sink](MTLCommandBuffer& completed) {
        // Older systems have no GPU times: they count as 0.
        const MTLBundle& metal = MTLBundle::MetalFramework();
        const double start = metal.ProtocolDeclaresMethod("MTLCommandBuffer", "GPUStartTime") ? completed.GPUStartTime() : 0.0;
        const double end = metal.ProtocolDeclaresMethod("MTLCommandBuffer", "GPUEndTime") ? completed.GPUEndTime() : 0.0;
        // Held through AddGpuTime, so SetFrameTiming cannot return, nor the manager go, in the
        // middle of an addition.
        std::lock_guard<std::mutex> lock(sink->mutex);
        if (sink->timing != nullptr)
            sink->timing->AddGpuTime(end - start);
    });
}

void MetalContext::SubmitCommandBuffer(int mode)
{
    if (!m_CommandBuffer)
        return;
    // Metal does not allow a commit while an encoder is open. A render encoder is not closed here;
    // the caller ends it first, as EndRenderEncoder does before its split.
    EndComputeEncoder();
    if (m_MainScratch != nullptr)
        m_MainScratch->NoteSubmit();
    constantBuffers.NoteSubmit();
    auto wait = [mode](MTLCommandBuffer& commandBuffer) {
        if (mode == kSubmitWaitCompleted)
            commandBuffer.waitUntilCompleted();
        else if (mode == kSubmitWaitScheduled)
            commandBuffer.waitUntilScheduled();
    };
    if (m_ComputeCommandBuffer)
    {
        // Enqueued when it was made, so it runs ahead of the frame's buffer.
        m_ComputeCommandBuffer->commit();
        wait(*m_ComputeCommandBuffer);
    }
    // The frame's buffer takes its place in the queue only here. Compute work put in the compute
    // buffer after some of the frame's draws therefore still comes ahead of them.
    m_CommandBuffer->enqueue();
    m_CommandBuffer->commit();
    wait(*m_CommandBuffer);
    m_CommandBuffer.reset();
    m_ComputeCommandBuffer.reset();
}

void MetalContext::BeginRenderEncoder(const std::shared_ptr<MTLRenderPassDescriptor>& descriptor)
{
    m_RenderPassDescriptor = descriptor;
    const MTLRenderPassColorAttachmentDescriptor* first =
        descriptor && !descriptor->colorAttachments.empty() ? descriptor->colorAttachments[0].get() : nullptr;
    // The back buffer's texture is the current drawable's; the queue choice depends on it.
    m_TargetsBackBuffer = first != nullptr && first->texture && m_BackBufferTexture.lock() == first->texture;
    for (uint32_t i = 0; i < activeTargets.colorCount && i < 8; ++i)
    {
        const bool hasResolve = descriptor && i < descriptor->colorAttachments.size() &&
                                descriptor->colorAttachments[i] && descriptor->colorAttachments[i]->resolveTexture;
        // A starting value only: SetAttachmentResolve may change it during the pass, and
        // EndRenderEncoder reads it when it picks the store action.
        m_AttachmentResolve[i] = hasResolve;
    }
    EnsureCommandBuffer();
    if (m_CommandBuffer && descriptor)
        m_RenderEncoder = m_CommandBuffer->renderCommandEncoderWithDescriptor(*descriptor);
    // Set even when no encoder could be made, so the flag alone does not prove that
    // GetRenderEncoder is non-null.
    m_RenderEncoderOpen = true;
}

void MetalContext::EndRenderEncoder()
{
    const MTLStoreAction kUnknown = MTLStoreActionUnknown;
    // An attachment begun with the unknown store action must get its real one before endEncoding.
    // activeTargets must still describe this pass, as its store codes are read here.
    if (GetGraphicsCapsMetal().metalDeferredStoreActions && m_RenderPassDescriptor && m_RenderEncoder)
    {
        const uint8_t depthCode = activeTargets.depthStoreAction;
        for (uint32_t i = 0; i < activeTargets.colorCount && i < m_RenderPassDescriptor->colorAttachments.size(); ++i)
        {
            const MTLRenderPassColorAttachmentDescriptor* attachment = m_RenderPassDescriptor->colorAttachments[i].get();
            if (attachment == nullptr || !attachment->texture || attachment->storeAction != kUnknown)
                continue;
            // Code 3 discards the contents, other codes keep them. With a resolve texture and the
            // flag set, code 3 gives MultisampleResolve, keeping only the resolved image, and code
            // 0 gives StoreAndMultisampleResolve. A cleared flag means no resolve.
            const bool keep = activeTargets.colorStoreAction[i] != 3;
            MTLStoreAction action = keep ? MTLStoreActionStore : MTLStoreActionDontCare;
            if (attachment->resolveTexture && m_AttachmentResolve[i])
                action = keep ? MTLStoreActionStoreAndMultisampleResolve : MTLStoreActionMultisampleResolve;
            m_RenderEncoder->setColorStoreAction(action, i);
        }
        // Depth with a resolve texture is resolved whatever its code, and its samples are not
        // stored. Stencil shares the depth code.
        if (const MTLRenderPassDepthAttachmentDescriptor* depth = m_RenderPassDescriptor->depthAttachment.get())
            if (depth->texture && depth->storeAction == kUnknown)
                m_RenderEncoder->setDepthStoreAction(depth->resolveTexture ? MTLStoreActionMultisampleResolve
                                                     : depthCode != 3    ? MTLStoreActionStore
                                                                         : MTLStoreActionDontCare);
        if (const MTLRenderPassStencilAttachmentDescriptor* stencil = m_RenderPassDescriptor->stencilAttachment.get())
            if (stencil->texture && stencil->storeAction == kUnknown)
                m_RenderEncoder->setStencilStoreAction(depthCode != 3 ? MTLStoreActionStore : MTLStoreActionDontCare);
    }
    m_RenderPassDescriptor.reset();
    if (m_RenderEncoder)
    {
        m_RenderEncoder->endEncoding();
        m_RenderEncoder.reset();
    }
    // A split asked for during the pass waits until here, since the buffer can be committed only
    // once its encoder has ended.
    if (m_SplitPending)
    {
        SubmitCommandBuffer(kSubmitNoWait);
        EnsureCommandBuffer();
        m_SplitPending = false;
    }
    m_RenderEncoderOpen = false;
    // Last, so that work the callback records goes into the buffer made after a split and finds
    // the pass marked closed.
    if (m_EndRenderEncoderCallback != nullptr)
        m_EndRenderEncoderCallback(m_EndRenderEncoderArgument);
}

MTLComputeCommandEncoder* MetalContext::GetComputeEncoder()
{
    if (m_ComputeEncoder)
        return m_ComputeEncoder.get();
    if (!m_ComputeCommandBuffer)
    {
        if (!m_CurrentQueue)
            m_CurrentQueue = ChooseQueue();
        if (!m_CurrentQueue)
            return nullptr;
        m_ComputeCommandBuffer = m_CurrentQueue->commandBuffer();
        m_ComputeCommandBuffer->enqueue();
        if (m_GpuTimeSink)
            AddGpuTimeHandler(*m_ComputeCommandBuffer);
    }
    m_ComputeEncoder = m_ComputeCommandBuffer->computeCommandEncoder();
    return m_ComputeEncoder.get();
}

void MetalContext::BeginComputeEncoder()
{
    BeginComputeEncoderOn(m_CommandBuffer);
}

void MetalContext::BeginComputeEncoderOn(const std::shared_ptr<MTLCommandBuffer>& commandBuffer)
{
    // An encoder already open is kept, even if it belongs to another buffer; without a buffer
    // nothing opens.
    if (!m_ComputeEncoder && commandBuffer)
        m_ComputeEncoder = commandBuffer->computeCommandEncoder();
}

void MetalContext::EndComputeEncoder()
{
    if (!m_ComputeEncoder)
        return;
    m_ComputeEncoder->endEncoding();
    m_ComputeEncoder.reset();
}

std::shared_ptr<MTLBlitCommandEncoder> MetalContext::GetBlitEncoder()
{
    // Metal allows one open encoder per command buffer, so the caller must have ended any render
    // or compute encoder on the frame's buffer.
    EnsureCommandBuffer();
    return m_CommandBuffer ? m_CommandBuffer->blitCommandEncoder() : nullptr;
}

void MetalContext::SetAttachmentResolve(int index, bool value)
{
    if (index >= 0 && index < 8)
        m_AttachmentResolve[index] = value;
}

void MetalContext::SetResolveForSurface(const RenderSurfaceBase* surface, bool value)
{
    if (surface == nullptr)
        return;
    const uint32_t count = std::min<uint32_t>(activeTargets.colorCount, 8);
    for (uint32_t i = 0; i < count; ++i)
        if (activeTargets.color[i] == surface)
            SetAttachmentResolve(int(i), value);
}

std::shared_ptr<MTLTexture> MetalContext::GetResolveTextureForSurface(const RenderSurfaceBase* surface) const
{
    if (surface == nullptr || !m_RenderPassDescriptor)
        return nullptr;
    const size_t count = std::min<size_t>(activeTargets.colorCount, m_RenderPassDescriptor->colorAttachments.size());
    for (size_t i = 0; i < count; ++i)
        if (activeTargets.color[i] == surface && m_RenderPassDescriptor->colorAttachments[i])
            return m_RenderPassDescriptor->colorAttachments[i]->resolveTexture;
    return nullptr;
}

void MetalContext::SetEndRenderEncoderCallback(EndRenderEncoderCallback callback, void* argument)
{
    // One callback at a time: a later call replaces it and null turns it off. The argument is kept
    // as a bare pointer, so it must stay valid until then.
    m_EndRenderEncoderCallback = callback;
    m_EndRenderEncoderArgument = argument;
}
