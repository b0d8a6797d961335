#pragma once
#include <cstdint>
#include "Runtime/Geometry/AABBUtility.h"

// What a canvas's batch jobs produce and the fences that guard it. The batch builder owns the
// contents; the canvas only holds them and asks for them to be released.
struct CanvasBatchData
{
    MinMaxAABB batchBounds = EmptyMinMaxAABB();
    uint32_t vertexChannelMask = 0;
    int32_t geometryFence = -1;
};

// Waits for the canvas's jobs and frees what they made; the fences end up cleared.
void ClearCanvasBatchData(CanvasBatchData& data);
