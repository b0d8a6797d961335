#pragma once
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackRequest.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <atomic>
#include <cstdint>

class GfxDeviceMetal;

// What one asynchronous read-back asks for, as the device reads the engine's request.
struct MetalReadbackRequest
{
    enum Kind
    {
        kBuffer = 0,
        kVolume = 2,
        kLastKind = 5,
    };
    uint32_t resourceID = 0; // compute-buffer id for buffers, texture id for textures
    void* output = nullptr;
    GraphicsFormat format = GraphicsFormat(0); // of the output, for textures
    int32_t kind = kBuffer;
    int32_t x = 0; // the byte offset for buffers
    int32_t y = 0;
    int32_t z = 0; // first slice, or first depth plane of a volume
    int32_t width = 0; // the byte count for buffers
    int32_t height = 1;
    int32_t depth = 1; // slice or depth-plane count
    int32_t mipLevel = 0;

    MetalReadbackRequest() = default;
    explicit MetalReadbackRequest(const GfxAsyncReadbackRequest& request);
};

// One asynchronous read-back: a blit into a staging buffer on the current command buffer, which is
// submitted at once; its completion handler delivers the data and marks the record done.
class AsyncReadbackDataMetal : public GfxAsyncReadbackData
{
public:
    // What the GPU side last reported. The completion handler runs on Metal's thread and writes only
    // this; the base status is taken over from it on the device's thread (at a wait or a poll), since
    // the threaded worker reads the base status there without a lock.
    std::atomic<int32_t> gpuStatus{kStatusFailed};
};

// A refused request leaves the status as it was (a new record stays failed).
void SubmitMetalReadback(GfxDeviceMetal& device, AsyncReadbackDataMetal& data, const MetalReadbackRequest& request);
// Takes over what the GPU reported; with wait, first yields until the GPU work of a pending read-back
// has delivered.
void WaitMetalReadback(AsyncReadbackDataMetal& data, bool wait);
