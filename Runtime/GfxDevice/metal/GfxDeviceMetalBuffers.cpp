// Buffers of the Metal device: memory from a scratch buffer of each buffer's own, moved to a fresh
// region when the GPU may still read the current one.
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/MetalDynamicVBOScratchMemory.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/Logging/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
uint32_t StatsFlags(const GfxBuffer& buffer)
{
    return buffer.GetDesc().target & (GfxDeviceStats::kBufferMemoryFirst | GfxDeviceStats::kBufferMemorySecond);
}

// The value stamped into memory.frame whenever a region is written or handed to the GPU;
// BeginWrite later tests it against gLastCompletedFrame.
int32_t CurrentFrame()
{
    return gMetalFrameCounter.load(std::memory_order_acquire);
}
} // namespace

GfxBuffer* GfxDeviceMetalBase::CreateBuffer(const GfxBufferDesc&)
{
    ErrorString("Can't allocate buffers from graphics jobs");
    return nullptr;
}

// Wraps the current chunk of the main scratch buffer in a BufferMetal. The scratch object made on
// the way is a copy of the main one: it goes to the caller through outScratch, or is deleted here
// when the caller passes null.
GfxBuffer* GfxDeviceMetalBase::CreateScratchBuffer(GfxScratchMemory** outScratch, uint32_t size, int32_t kind,
                                                   bool flag)
{
    if (m_MainScratch == nullptr)
        return GfxDevice::CreateScratchBuffer(outScratch, size, kind, flag);
    MetalDynamicVBOScratchMemory* source = VZ_NEW(MetalDynamicVBOScratchMemory, kMemGfxDevice)(*m_MainScratch);
    if (outScratch != nullptr)
        *outScratch = source;
    GfxBufferDesc desc;
    desc.target = uint32_t(kind);
    desc.usage = 1;
    BufferMetal* buffer = VZ_NEW(BufferMetal, kMemGfxDevice)(desc, 0);
    // The chunks belong to the main scratch buffer, never to the buffer.
    buffer->ownsStorage = false;
    // The chunk has to be taken over before source is deleted below. The description reports the
    // chunk's size.
    buffer->memory = source->GetChunk();
    buffer->GetDescForUpdate().size = source->GetChunk().size;
    if (outScratch == nullptr)
        VZ_DELETE(source, kMemGfxDevice);
    return buffer;
}

void GfxDeviceMetalBase::InitBuffer(GfxBuffer*, const void*)
{
    ErrorString("Can't initialize buffers from graphics jobs");
}

void GfxDeviceMetalBase::DeleteBuffer(GfxBuffer*)
{
    ErrorString("Can't delete buffers from graphics jobs");
}

// Sets the storage up from the description: an optional 4-byte counter header, then the data. A
// compute buffer of 256 bytes thus asks for 260. External storage gets no scratch buffer here,
// only the flags and sizes.
void GfxDeviceMetalBase::InitBufferStorage(BufferMetal& buffer, const void* data, bool external)
{
    buffer.Reset();
    buffer.ownsStorage = !external;
    const GfxBufferDesc& desc = buffer.GetDesc();
    uint32_t n = desc.size;
    if (desc.size == 0 && !external)
    {
        PrintfConsole("Metal: buffer with 0 size was requested\n");
        // One byte keeps the allocation from being empty. The description still says 0, so the
        // copy of initial data moves nothing.
        n = 1;
    }
    buffer.hasCounter = (desc.target & (BufferMetal::kAppendTarget | BufferMetal::kCounterTarget)) != 0;
    const bool compute = buffer.IsCompute();
    // Compute buffers are dynamic whatever their usage, as long as the storage is not external;
    // other buffers are dynamic unless static or write-combined.
    buffer.dynamic = !external && ((desc.usage != BufferMetal::kModeStatic && desc.usage != BufferMetal::kModeWriteCombined) || compute);
    buffer.counterHeaderSize = compute ? 4 : 0;
    n += buffer.counterHeaderSize;

    if (!external)
    {
        const int32_t kind = compute ? 4 : (desc.usage == BufferMetal::kModeWriteCombined ? 6 : 1);
        buffer.scratch = VZ_NEW(MetalScratchBuffer, kMemGfxDevice)(kind, n, buffer.dynamic ? 16 : 1, buffer.dynamic ? 4 : 1);
        // A dynamic buffer given data gets its memory from the write below.
        if (!(data != nullptr && buffer.dynamic && desc.usage != BufferMetal::kModeWriteCombined))
            buffer.scratch->Allocate(n, &buffer.memory, 1);
        if (data != nullptr)
        {
            // The write covers header and data together, so n already includes the header size.
            if (uint8_t* target = static_cast<uint8_t*>(BeginWrite(buffer, 0, n)))
            {
                // The counter starts at zero, since the caller's data covers only what follows the
                // header.
                if (compute)
                    std::memset(target, 0, buffer.counterHeaderSize);
                std::memcpy(target + buffer.counterHeaderSize, data, desc.size);
            }
            buffer.memory.frame = CurrentFrame();
            CloseWrite(buffer);
        }
    }
    if (!compute)
        return;
    char name[32];
    std::snprintf(name, sizeof(name), "Compute_%d", int(buffer.GetComputeBufferID()));
    buffer.SetName(name);
    // Registration makes the buffer reachable by id through FindComputeBuffer; without a real
    // device this step is skipped.
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        device->RegisterComputeBuffer(&buffer);
}

// Opens a range for CPU writing and returns a pointer to it, or null on failure. Offsets count
// from the start of the storage, counter header included, so callers that mean data must add
// counterHeaderSize. A length of 0 means up to the end: with 260 bytes of storage and offset 4 it
// becomes 256. Callers stamp memory.frame and call CloseWrite afterwards.
void* GfxDeviceMetalBase::BeginWrite(BufferMetal& buffer, uint64_t offset, uint64_t length)
{
    const uint64_t storage = buffer.GetStorageLength();
    if (length == 0)
        length = storage > offset ? storage - offset : 0;
    // A range past the storage would be written past the allocation.
    if (offset > storage || length > storage - offset)
        return nullptr;
    // Equality counts as in use: with frame 12 last completed, a region stamped 12 is moved and
    // one stamped 11 is written in place. Buffers that are not dynamic or do not own their storage
    // are written in place regardless.
    if (buffer.dynamic && buffer.ownsStorage && buffer.scratch != nullptr &&
        (!buffer.memory.buffer || buffer.memory.frame >= gLastCompletedFrame.load(std::memory_order_acquire)))
    {
        // The GPU may still read the current region: continue in a fresh one with the old contents.
        const MetalScratchAllocation old = buffer.memory;
        buffer.scratch->Update();
        MetalScratchAllocation fresh;
        // buffer.memory is replaced only after this succeeds, so a failed allocation leaves the
        // buffer on its old region.
        if (buffer.scratch->Allocate(buffer.scratch->GetMinBufferSize(), &fresh, 1) == nullptr)
            return nullptr;
        // A write may cover only part of the buffer, so the rest has to come along. The smaller
        // size bounds the copy when the two regions differ.
        if (old.contents != nullptr)
            std::memcpy(fresh.contents + fresh.offset, old.contents + old.offset, std::min(fresh.size, old.size));
        buffer.memory = fresh;
        buffer.dataMoved = true;
        buffer.ApplyLabel();
    }
    // Fetched after the possible move, so that the pointer refers to the region now in use.
    uint8_t* data = buffer.GetData();
    if (data == nullptr)
        return nullptr;
    buffer.writeOffset = offset;
    buffer.writeLength = length;
    return data + offset;
}

// All ones in both fields means that no write is open.
void GfxDeviceMetalBase::CloseWrite(BufferMetal& buffer)
{
    buffer.writeOffset = uint64_t(-1);
    buffer.writeLength = uint64_t(-1);
}

// Replaces the whole data part and leaves the counter header as it was, because the write starts
// behind it.
void GfxDeviceMetalBase::UpdateBuffer(GfxBuffer* gfxBuffer, const void* data)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr || data == nullptr || buffer->scratch == nullptr)
        return;
    // The caller's data is the buffer's own size; the storage also holds the counter header.
    const uint32_t size = buffer->GetDesc().size;
    if (void* target = BeginWrite(*buffer, buffer->counterHeaderSize, size))
        std::memcpy(target, data, size);
    buffer->memory.frame = CurrentFrame();
    CloseWrite(*buffer);
    m_Stats.AddBufferMemory(StatsFlags(*buffer), size);
}

// The offset goes to BeginWrite unchanged, and a size of 0 opens everything from there to the end.
// A non-null result must be followed by EndBufferWrite.
void* GfxDeviceMetalBase::BeginBufferWrite(GfxBuffer* gfxBuffer, uint32_t offset, uint32_t size)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    return buffer != nullptr ? BeginWrite(*buffer, offset, size) : nullptr;
}

void GfxDeviceMetalBase::EndBufferWrite(GfxBuffer* gfxBuffer, uint32_t bytesWritten)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr)
        return;
    // Stamped at the end of the write, so the region counts as used in the frame where the write
    // finished, even if the counter advanced while it was open.
    buffer->memory.frame = CurrentFrame();
    CloseWrite(*buffer);
    buffer->dataMoved = false;
    // bytesWritten feeds the statistics only; it does not limit what was written.
    m_Stats.AddBufferMemory(StatsFlags(*buffer), bytesWritten);
}

// The returned pointer carries no ownership. The stamp treats the buffer as in use by the GPU from
// now on, so a later write to a dynamic buffer may move it, and the pointer should be fetched
// again after writes.
void* GfxDeviceMetalBase::GetNativeBufferPointer(GfxBuffer* gfxBuffer)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr)
        return nullptr;
    buffer->memory.frame = CurrentFrame();
    return buffer->memory.buffer.get();
}

// The real device's buffer operations

GfxBuffer* GfxDeviceMetal::CreateBuffer(const GfxBufferDesc& desc)
{
    // Kernels, read-backs and recorded commands name a compute buffer by the id its owner put in the
    // description; one made without an id gets a fresh one from the same engine-wide allocator, so
    // the two kinds can never collide.
    GfxBufferDesc own = desc;
    // An id of 0 stands for none given. Buffers without a compute target keep their description as
    // it is and pass 0 as the compute id.
    if ((desc.target & BufferMetal::kComputeTargets) != 0 && own.bufferID == 0)
        own.bufferID = uint32_t(CreateBufferID());
    return VZ_NEW(BufferMetal, kMemGfxDevice)(own, (own.target & BufferMetal::kComputeTargets) != 0 ? own.bufferID : 0);
}

void GfxDeviceMetal::InitBuffer(GfxBuffer* gfxBuffer, const void* data)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr)
        return;
    // A buffer on borrowed storage keeps that memory when no data comes; given data, it gets
    // storage of its own.
    if (data != nullptr || buffer->ownsStorage)
        InitBufferStorage(*buffer, data, false);
    if (data != nullptr)
        m_Stats.AddBufferMemory(StatsFlags(*buffer), buffer->GetDesc().size);
    RegisterBuffer(buffer);
}

void GfxDeviceMetal::DeleteBuffer(GfxBuffer* gfxBuffer)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr)
        return;
    // Must come before the delete, because unregistering still needs the live object.
    UnregisterBuffer(buffer);
    VZ_DELETE(buffer, kMemGfxDevice);
}

// Records a GPU copy of the data part. Both offsets skip the counter headers, so the destination's
// counter keeps its value.
void GfxDeviceMetal::CopyBuffer(GfxBuffer* gfxSource, GfxBuffer* gfxDestination)
{
    BufferMetal* source = static_cast<BufferMetal*>(gfxSource);
    BufferMetal* destination = static_cast<BufferMetal*>(gfxDestination);
    if (source == nullptr || destination == nullptr || !source->memory.buffer || !destination->memory.buffer)
        return;
    // No more than the destination holds.
    const uint32_t size = std::min(source->GetDesc().size, destination->GetDesc().size);
    if (size == 0)
        return;
    // Metal allows one open encoder per command buffer, so the render encoder has to end before a
    // blit encoder can start.
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
    std::shared_ptr<MTLBlitCommandEncoder> blit = m_Context.GetBlitEncoder();
    if (!blit)
        return;
    // Region offset and header add up: a compute buffer whose region starts at 256 is read from
    // 260.
    blit->copyFromBuffer(source->memory.buffer, source->counterHeaderSize + source->memory.offset,
                         destination->memory.buffer, destination->counterHeaderSize + destination->memory.offset, size);
    blit->endEncoding();
    destination->gpuWritePending = true;
    // The copy happens only when this command buffer runs, so the buffer remembers it as the
    // writer of its pending data.
    destination->dataWriter = m_Context.GetCommandBuffer();
}

// Copies the 4-byte counter at the start of the source region into the destination's data at the
// given offset.
void GfxDeviceMetal::CopyComputeBufferCount(GfxBuffer* gfxSource, GfxBuffer* gfxDestination, uint32_t offset)
{
    BufferMetal* source = static_cast<BufferMetal*>(gfxSource);
    BufferMetal* destination = static_cast<BufferMetal*>(gfxDestination);
    if (source == nullptr || destination == nullptr || !source->memory.buffer || !destination->memory.buffer)
        return;
    // Computed in 64 bits so that a large offset cannot wrap. With offset 8 and a 4-byte header
    // the end is 16, so the destination region needs at least 16 bytes.
    const uint64_t end = uint64_t(offset) + destination->counterHeaderSize + 4;
    if (source->memory.size < 4 || end > destination->memory.size)
        return;
    EndCurrentRenderPass(1);
    std::shared_ptr<MTLBlitCommandEncoder> blit = m_Context.GetBlitEncoder();
    if (!blit)
        return;
    blit->copyFromBuffer(source->memory.buffer, source->memory.offset, destination->memory.buffer,
                         offset + destination->counterHeaderSize + destination->memory.offset, 4);
    blit->endEncoding();
    destination->gpuWritePending = true;
    destination->dataWriter = m_Context.GetCommandBuffer();
}

void GfxDeviceMetal::SetComputeBufferData(GfxBuffer* gfxBuffer, uint32_t size, uint32_t offset, const void* data)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr || data == nullptr)
        return;
    // BeginWrite may copy the old contents to a fresh region on the CPU, header included. Both
    // kinds of GPU write have to land first, or their results would be missing from the copy.
    buffer->WaitForDataWrites(*this);
    buffer->WaitForCounterWrites(*this);
    // Clipped to the buffer, as the read is.
    const uint64_t available = buffer->memory.size > buffer->counterHeaderSize ? buffer->memory.size - buffer->counterHeaderSize : 0;
    if (offset >= available)
        return;
    // With 256 bytes available, a write of 32 at offset 240 is cut to 16.
    size = uint32_t(std::min<uint64_t>(size, available - offset));
    if (size == 0)
        return;
    if (void* target = BeginWrite(*buffer, uint64_t(offset) + buffer->counterHeaderSize, size))
        std::memcpy(target, data, size);
    buffer->memory.frame = CurrentFrame();
    CloseWrite(*buffer);
}

void GfxDeviceMetal::GetComputeBufferData(GfxBuffer* gfxBuffer, uint32_t size, uint32_t offset, void* destination)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr || destination == nullptr || buffer->GetData() == nullptr)
        return;
    // The read waits for pending GPU writes, so it can stall the caller.
    buffer->WaitForDataWrites(*this);
    // Subtracting at most the region's own size keeps the result from wrapping below zero when the
    // region is smaller than the header.
    const uint64_t held = uint64_t(buffer->memory.size) - std::min<uint64_t>(buffer->memory.size, buffer->counterHeaderSize);
    if (offset >= held)
        return;
    // Only this many bytes are written; when the request is clipped, the tail of the caller's
    // memory stays untouched.
    const uint64_t count = std::min<uint64_t>(size, held - offset);
    std::memcpy(destination, buffer->GetData() + buffer->counterHeaderSize + offset, count);
}

void GfxDeviceMetal::SetComputeBufferCounterValue(GfxBuffer* gfxBuffer, uint32_t value)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr || !buffer->hasCounter)
        return;
    buffer->WaitForCounterWrites(*this);
    // The counter is the first four bytes of the storage, hence offset 0 with no header added.
    if (void* target = BeginWrite(*buffer, 0, 4))
        std::memcpy(target, &value, 4);
    buffer->memory.frame = CurrentFrame();
    CloseWrite(*buffer);
}

void GfxDeviceMetal::SetBufferName(GfxBuffer* gfxBuffer, const char* name)
{
    if (BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer))
        buffer->SetName(name);
}

void GfxDeviceMetal::RegisterComputeBuffer(BufferMetal* buffer)
{
    // The map does not own its buffers, and a later buffer with the same id takes over the entry.
    m_ComputeBuffers[buffer->GetComputeBufferID()] = buffer;
}

void GfxDeviceMetal::UnregisterComputeBuffer(BufferMetal* buffer)
{
    auto it = m_ComputeBuffers.find(buffer->GetComputeBufferID());
    // The pointer is compared as well: if two buffers shared id 7 and the second took the entry,
    // deleting the first must not remove the second.
    if (it != m_ComputeBuffers.end() && it->second == buffer)
        m_ComputeBuffers.erase(it);
}

BufferMetal* GfxDeviceMetal::FindComputeBuffer(uint32_t id) const
{
    auto it = m_ComputeBuffers.find(id);
    return it != m_ComputeBuffers.end() ? it->second : nullptr;
}
