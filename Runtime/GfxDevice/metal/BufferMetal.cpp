/*
 * Manages a Metal buffer's release, its debug label and the waits that let the CPU touch data
 * after the GPU wrote it. Each wait takes the command buffer remembered as the last writer, sees
 * it through to completion and then forgets it, so a repeated wait returns at once.
 */
#include "Runtime/GfxDevice/metal/BufferMetal.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"

BufferMetal::BufferMetal(const GfxBufferDesc& desc, uint32_t computeBufferID)
    : GfxBuffer(desc), m_ComputeBufferID(computeBufferID)
{
}

BufferMetal::~BufferMetal()
{
    Reset();
}

void BufferMetal::Reset()
{
    memory = MetalScratchAllocation();
    dataWriter.reset();
    counterWriter.reset();
    if (scratch != nullptr)
    {
        VZ_DELETE(scratch, kMemGfxDevice);
        scratch = nullptr;
    }
    // The device pointer is null once the device has been destroyed, and buffers may outlive it.
    if (IsCompute())
        if (GfxDeviceMetal* device = GetGfxDeviceMetal())
            device->UnregisterComputeBuffer(this);
}

void BufferMetal::SetName(const char* newName)
{
    if (newName != nullptr)
        name = newName;
    // Runs for a null name too, which applies the stored name again.
    ApplyLabel();
}

void BufferMetal::ApplyLabel()
{
    if (memory.buffer && !name.empty())
        memory.buffer->setLabel(name);
}

uint64_t BufferMetal::GetStorageLength() const
{
    return scratch != nullptr ? scratch->GetMinBufferSize() : memory.size;
}

void BufferMetal::WaitForDataWrites(GfxDeviceMetalBase& device)
{
    if (dataWriter)
        WaitForCommandBuffer(dataWriter, device);
    dataWriter.reset();
}

void BufferMetal::WaitForCounterWrites(GfxDeviceMetalBase& device)
{
    if (counterWriter)
        WaitForCommandBuffer(counterWriter, device);
    counterWriter.reset();
}

void BufferMetal::WaitForCommandBuffer(std::shared_ptr<MTLCommandBuffer>& commandBuffer, GfxDeviceMetalBase& device)
{
    MetalContext& context = device.GetContext();
    if (commandBuffer->status() < MTLCommandBufferStatusCommitted)
    {
        // The writer is still being recorded: send it now, and keep recording into a fresh one.
        device.EndCurrentRenderPass(1);
        // Cleared because the submit below already sends the recorded work; otherwise the last
        // block would submit and wait a second time.
        gpuWritePending = false;
        context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
        context.EnsureCommandBuffer();
    }
    // Relies on Metal's status order, where error comes after completed: a failed command buffer
    // counts as finished. Waiting is valid only after the commit, hence the submit above.
    if (commandBuffer->status() < MTLCommandBufferStatusCompleted)
        commandBuffer->waitUntilCompleted();
    if (gpuWritePending)
    {
        device.EndCurrentRenderPass(1);
        context.SubmitCommandBuffer(MetalContext::kSubmitWaitCompleted);
        context.EnsureCommandBuffer();
        gpuWritePending = false;
    }
}
