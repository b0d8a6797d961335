#pragma once
#include <cstdint>

// Barrier kinds in their fixed order, and the GL bit of each.
enum BarrierKindGLES
{
    kBarrierVertexAttribArray = 0,
    kBarrierElementArray,
    kBarrierUniform,
    kBarrierTextureFetch,
    kBarrierShaderImageAccess,
    kBarrierCommand,
    kBarrierPixelBuffer,
    kBarrierTextureUpdate,
    kBarrierBufferUpdate,
    kBarrierFramebuffer,
    kBarrierTransformFeedback,
    kBarrierAtomicCounter,
    kBarrierShaderStorage,
    kBarrierKindCount
};

extern const uint32_t kBarrierBitsGLES[kBarrierKindCount];

// Consumer sets: what a draw, an indirect draw and a dispatch read.
const uint32_t kBarrierConsumerDraw = 0x3C2F;
const uint32_t kBarrierConsumerIndirectDraw = 0x3C6F;
const uint32_t kBarrierConsumerDispatch = 0x382C;

// Shader writes are stamped on a clock; a read needs the barrier of its kind when the kind was last
// issued before the write.
struct MemoryBarriersGLES
{
    uint64_t clock = 1;
    uint64_t lastBarrier[kBarrierKindCount] = {};
    uint32_t pending = 0;
    uint32_t consumer = 0;

    uint64_t WriteStamp() const { return clock + 1; }
    bool Covers(uint64_t stamp, int kind) const { return lastBarrier[kind] >= stamp; }
    void MarkPending(uint64_t stamp, int kind)
    {
        if (stamp != 0 && !Covers(stamp, kind))
            pending |= kBarrierBitsGLES[kind];
    }
};

enum
{
    kRandomWriteTargetCount = 8,
    // The hidden-counter buffer: 256 four-byte slots.
    kCounterSlotCount = 256,
};
