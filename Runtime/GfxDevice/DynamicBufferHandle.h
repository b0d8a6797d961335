#pragma once
#include <cstdint>

class GfxBuffer;
struct GfxScratchMemory;

enum DynamicBufferKind : uint32_t
{
    kDynamicBufferNone = 0,
    kDynamicBufferVertex = 1,
    kDynamicBufferIndex = 2,
};

// Names a dynamic GPU buffer: a transient one that the handle owns until the end of the frame, or
// (transient 0) whatever buffer of that kind the executing thread currently writes.
struct DynamicBufferHandle
{
    GfxBuffer* buffer = nullptr;
    uint8_t transient = 0;
    uint32_t kind = kDynamicBufferNone;
    // The device's scratch memory behind the buffer; null on devices without it.
    GfxScratchMemory* scratch = nullptr;
    // The mapped contents of a pooled transient buffer.
    void* mapped = nullptr;
};
