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
    uint64_t m_BarrierClock = 1;
    uint64_t m_LastBarrier[kBarrierKindCount] = {};
    // GL bits: the barriers owed, and the kinds the next draw or dispatch reads.
    uint32_t m_PendingBarriers = 0;
    uint32_t m_ConsumerBarriers = 0;

    uint64_t WriteStamp() const { return m_BarrierClock + 1; }
    bool Covers(uint64_t stamp, int kind) const { return m_LastBarrier[kind] >= stamp; }
    void MarkPending(uint64_t stamp, int kind)
    {
        if (stamp != 0 && !Covers(stamp, kind))
            m_PendingBarriers |= kBarrierBitsGLES[kind];
    }
};

enum
{
    kRandomWriteTargetCount = 8,
    // The hidden-counter buffer: 256 four-byte slots.
    kCounterSlotCount = 256,
};
