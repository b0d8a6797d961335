#pragma once
#include <cstdint>

// Per-frame counters of a device. The clock fields belong to BeginFrameStats/EndFrameStats.
struct GfxDeviceStats
{
    int32_t setPassCalls = 0;
    int32_t drawCalls = 0;
    int32_t batches = 0;
    int32_t batchedMeshes = 0;
    int64_t vertices = 0;
    int64_t primitives = 0;
    double batchTime = 0.0;

    bool clockRunning = false;
    double clockStart = 0.0;
    double elapsedTotal = 0.0;
};
