#pragma once
#include <cstdint>

class GfxBuffer;

// The chunk source behind a buffer whose memory is replaced as a whole each time it is refilled
// (dynamic vertex memory): the back end hands one out with the buffer it made.
struct GfxScratchMemory
{
    virtual ~GfxScratchMemory() {}
    // Points buffer at fresh memory of size bytes.
    virtual void AllocateChunk(GfxBuffer* buffer, uint32_t size) = 0;
};
