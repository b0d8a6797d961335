#pragma once
#include <cstddef>
#include <cstdint>

class GfxBuffer;
class GfxDevice;

// A buffer the pool lends for one frame, already mapped for writing; the empty descriptor (null
// buffer, valid 0) when the pool cannot serve.
struct ParticleGeometryBufferDesc
{
    GfxBuffer* buffer;
    uint8_t valid;
    int32_t kind;
    int32_t reserved;
    void* mapped;
};

// GPU buffers for the particle geometry of a pass that stay mapped between frames and are reused
// frame after frame, on the threaded client only (elsewhere every request answers the empty
// descriptor and the caller takes the device's per-frame buffer). A request the pool cannot serve
// makes it grow at the next frame callback: one more buffer when all were in use, larger ones when
// the first was too small. Acquire runs on the threads that prepare geometry; the frame callback
// where the device runs its frame callbacks.
class ParticleGeometryBufferPool
{
public:
    enum Kind : int32_t
    {
        kVertices = 1,
        kIndices = 2,
    };
    enum
    {
        kInitialVertexBytes = 32768,
        kInitialIndexBytes = 8192,
    };

    static ParticleGeometryBufferDesc Acquire(GfxDevice& device, int32_t kind, uint32_t bytes);
    // Both pools with one buffer each; registers Shutdown with the engine's clean-up once.
    static void Init();
    static void OnDeviceFrame(GfxDevice& device, int32_t phase);
    // Player clean-up, before the graphics shut down: unmaps on the device's thread, waits for it and
    // returns every buffer.
    static void Shutdown();

    // What the pool holds, for tests; 0 before the pools exist.
    static size_t GetBufferCount(int32_t kind);
    static uint32_t GetBufferSize(int32_t kind, size_t index);
    static bool IsMapped(int32_t kind, size_t index);
    static uint32_t GetTargetSize(int32_t kind);
    static uint32_t GetDesiredCount(int32_t kind);
};
