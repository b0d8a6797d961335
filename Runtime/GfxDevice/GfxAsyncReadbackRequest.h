#pragma once
#include <cstdint>

// One asynchronous read-back as the engine hands it to a device. The threaded client carries it as a
// 56-byte block, so the layout is fixed.
struct GfxAsyncReadbackRequest
{
    uint32_t resourceID; // compute-buffer id for buffers, texture id for textures
    void* output;
    int32_t format; // graphics format of the output; 0 for buffers
    int32_t kind;   // texture dimension minus one: 0 buffer, 2 volume, 1 and 3 to 5 other textures
    int32_t x;      // the byte offset for buffers
    int32_t y;
    int32_t z;     // first slice, or first depth plane of a volume
    int32_t width; // the byte count for buffers
    int32_t height;
    int32_t depth; // slice or depth-plane count
    int32_t mipLevel;
};
static_assert(sizeof(GfxAsyncReadbackRequest) == 56, "read-back requests travel as 56-byte blocks");
