#include "Runtime/GfxDevice/metal/BufferMetal.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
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
    if (IsCompute())
        if (GfxDeviceMetal* device = GetGfxDeviceMetal())
            device->UnregisterComputeBuffer(this);
}

void BufferMetal::SetName(const char* newName)
{
    if (newName != nullptr)
        name = newName;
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

void BufferMetal::WaitForDataWrites(MetalContext& context)
{
    if (dataWriter)
        WaitForCommandBuffer(dataWriter, context);
    dataWriter.reset();
}

void BufferMetal::WaitForCounterWrites(MetalContext& context)
{
    if (counterWriter)
        WaitForCommandBuffer(counterWriter, context);
    counterWriter.reset();
}

void BufferMetal::WaitForCommandBuffer(std::shared_ptr<MTLCommandBuffer>& commandBuffer, MetalContext& context)
{
    if (commandBuffer->status() < MTLCommandBufferStatusCommitted)
    {
        // The writer is still being recorded: send it now, and keep recording into a fresh one.
        if (context.IsRenderEncoderOpen())
            context.EndRenderEncoder();
        gpuWritePending = false;
        context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
        context.EnsureCommandBuffer();
    }
    if (commandBuffer->status() < MTLCommandBufferStatusCompleted)
        commandBuffer->waitUntilCompleted();
    if (gpuWritePending)
    {
        if (context.IsRenderEncoderOpen())
            context.EndRenderEncoder();
        context.SubmitCommandBuffer(MetalContext::kSubmitWaitCompleted);
        context.EnsureCommandBuffer();
        gpuWritePending = false;
    }
}
