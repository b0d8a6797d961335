#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/DynamicBufferHandle.h"

class GfxDevice;

// The dynamic vertex and index buffer of one thread. Made on the thread's first reservation and kept
// for the life of the program; only its own thread touches it, except when every thread's buffers are
// released at points where no thread reserves.
struct ThreadDynamicBuffers
{
    ThreadDynamicBuffers* next = nullptr;
    DynamicBufferHandle vertex;
    DynamicBufferHandle index;
    // Where the last reservation of each kind starts and ends, in bytes.
    uint64_t vertexOffset = 0;
    uint64_t indexOffset = 0;
    uint64_t vertexEnd = 0;
    uint64_t indexEnd = 0;
    // The device that made the buffers (a thread may outlive a device).
    GfxDevice* owner = nullptr;

    DynamicBufferHandle& Handle(uint32_t kind) { return kind == kDynamicBufferIndex ? index : vertex; }
    uint64_t& Offset(uint32_t kind) { return kind == kDynamicBufferIndex ? indexOffset : vertexOffset; }
    uint64_t& End(uint32_t kind) { return kind == kDynamicBufferIndex ? indexEnd : vertexEnd; }
};

// The calling thread's record, made on first use.
ThreadDynamicBuffers& GetThreadDynamicBuffers();

// Reserves the space through the device and names the thread's buffer of that kind.
DynamicBufferHandle AcquireThreadDynamicBuffer(GfxDevice& device, uint32_t kind, uint32_t count, uint32_t stride);
// A per-thread handle becomes the executing thread's current buffer of that kind; others stay as they are.
DynamicBufferHandle ResolveDynamicBufferHandle(const DynamicBufferHandle& handle);
// The executing thread's write offset for a per-thread handle; 0 for transient ones and kind 0.
uint64_t GetDynamicBufferHandleOffset(const DynamicBufferHandle& handle);
// Metal-like devices give each reservation fresh scratch memory instead of growing a buffer.
bool DeviceUsesScratchDynamicBuffers(const GfxDevice& device);

// Bytes rounded up to the buffer granularity of the kind: 65,536 for vertices, 2,048 for indices.
uint64_t RoundDynamicBufferSize(uint32_t kind, uint64_t bytes);
// Destroys the scratch memory and deletes the buffer; the handle is left empty.
void ReleaseDynamicBufferHandle(GfxDevice& device, DynamicBufferHandle& handle);
// Releases the buffers of every thread record (made by that device, or by any with null) and empties
// the records. Only where no thread reserves.
void ReleaseThreadDynamicBuffers(GfxDevice* device);
