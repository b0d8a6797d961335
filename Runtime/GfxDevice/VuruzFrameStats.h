#pragma once
#include <cstdint>

// What a graphics back end hands the shell with each presented frame. The shell passes it on and
// reads none of it. The first seven frame values and the second frame count come from the engine's
// frame statistics, the rest from the device's per-frame counters.
struct VuruzFrameStats
{
    uint64_t frameValues[9];
    int32_t frameCounts[2];
    uint64_t drawValue;
    int32_t drawCounts[3];
    uint64_t batchValue;
    int32_t statCounts[8];
};
