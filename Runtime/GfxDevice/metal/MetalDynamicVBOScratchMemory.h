#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxScratchMemory.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"

// Dynamic vertex memory from the device's main scratch buffer: each chunk is a fresh 64-aligned
// allocation, so a chunk the GPU may still read is never written again.
class MetalDynamicVBOScratchMemory : public GfxScratchMemory
{
public:
    explicit MetalDynamicVBOScratchMemory(MetalScratchBuffer& scratch) : m_Scratch(scratch) {}
    ~MetalDynamicVBOScratchMemory() override;
    MetalDynamicVBOScratchMemory(const MetalDynamicVBOScratchMemory&) = delete;
    MetalDynamicVBOScratchMemory& operator=(const MetalDynamicVBOScratchMemory&) = delete;

    // buffer is a BufferMetal; on failure it is left without memory (size 0).
    void AllocateChunk(GfxBuffer* buffer, uint32_t size) override;

    const MetalScratchAllocation& GetChunk() const { return m_Chunk; }
    uint32_t GetLastRequestedSize() const { return m_LastRequestedSize; }

private:
    MetalScratchBuffer& m_Scratch;
    MetalScratchAllocation m_Chunk;
    uint32_t m_LastRequestedSize = 0;
};
