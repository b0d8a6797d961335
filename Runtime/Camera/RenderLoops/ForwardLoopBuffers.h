#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Camera/RenderLoops/ForwardPassItem.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Utilities/DynamicArray.h"

// The arrays a forward loop fills once per camera and list, kept from one loop to the next: a frame
// draws lists of much the same lengths, and arrays that large freshly allocated every frame would
// fault their pages in again each time. Only a few are kept, and none past a size limit.
struct ForwardLoopBuffers
{
    ForwardLoopBuffers();

    DrawList entries;
    dynamic_array<uint32_t> lightOffsets;
    dynamic_array<uint32_t> drawGroups;
    dynamic_array<uint8_t> lightData;
    dynamic_array<ForwardPassItem> items;
    // The opaque sort's keys, rows and ranked items.
    dynamic_array<uint64_t> sortWords;

    size_t GetCapacityBytes() const;
    // Empties every array, keeping its memory.
    void Clear();
};

// Buffers kept by an earlier loop, or new empty ones.
ForwardLoopBuffers* TakeForwardLoopBuffers();
// Keeps the buffers for a later loop, or frees them when enough are kept or they grew too large.
void ReturnForwardLoopBuffers(ForwardLoopBuffers* buffers);
