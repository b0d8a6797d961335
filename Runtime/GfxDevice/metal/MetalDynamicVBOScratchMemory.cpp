/*
 * Gives a dynamic vertex buffer a new piece of scratch memory on each call.
 */
#include "Runtime/GfxDevice/metal/MetalDynamicVBOScratchMemory.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"

MetalDynamicVBOScratchMemory::~MetalDynamicVBOScratchMemory()
{
    m_Chunk = MetalScratchAllocation();
}

void MetalDynamicVBOScratchMemory::AllocateChunk(GfxBuffer* gfxBuffer, uint32_t size)
{
    m_LastRequestedSize = size;
    m_Chunk = MetalScratchAllocation();
    // Size 0 allocates nothing and a failed allocation is cleared, so in both cases the buffer
    // ends up with size 0.
    if (size != 0 && m_Scratch.Allocate(size, &m_Chunk, 64) == nullptr)
        m_Chunk = MetalScratchAllocation();
    BufferMetal* buffer = static_cast<BufferMetal*>(gfxBuffer);
    if (buffer == nullptr)
        return;
    buffer->memory = m_Chunk;
    buffer->GetDescForUpdate().size = m_Chunk.buffer ? m_Chunk.size : 0;
}
