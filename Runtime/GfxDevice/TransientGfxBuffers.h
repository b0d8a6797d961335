#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/DynamicBufferHandle.h"

class GfxDevice;

// Where transient buffers come from on devices without scratch memory: the render buffer manager's
// temporary buffers, installed by the graphics layer at start-up. Without it the device makes and
// deletes them itself.
struct TransientGfxBufferSource
{
    GfxBuffer* (*get)(uint64_t size, int32_t kind);
    void (*release)(GfxBuffer* buffer);
};
void SetTransientGfxBufferSource(const TransientGfxBufferSource& source);

// A buffer of at least that many bytes, valid until the end of the frame. Main thread only.
DynamicBufferHandle AllocateTransientGfxBuffer(GfxDevice& device, uint32_t kind, uint32_t bytes);
// End of frame: the buffers handed out go back to their pools.
void ProcessPendingGfxBufferReleases();
// Every dynamic and transient buffer goes, while the device can still delete them.
void ReleaseAllDynamicBuffers();
// How many transient buffers are out this frame.
size_t GetTransientGfxBufferCount();
// What a device being destroyed leaves: its transient buffers and every thread's buffers it made.
void ReleaseDeviceDynamicBuffers(GfxDevice& device);
