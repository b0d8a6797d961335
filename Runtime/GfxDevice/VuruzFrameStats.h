#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceStats.h"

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

// The device's side of the record. The engine's own frame record has no source here, so its values
// stay 0; the shell reads none of it.
inline VuruzFrameStats MakeVuruzFrameStats(const GfxDeviceStats& frame)
{
    VuruzFrameStats stats = {};
    stats.drawValue = uint64_t(frame.draws.vertices);
    stats.drawCounts[0] = frame.draws.drawCalls;
    stats.drawCounts[1] = frame.draws.batches;
    stats.drawCounts[2] = frame.draws.setPassCalls;
    stats.batchValue = uint64_t(frame.draws.primitives);
    stats.statCounts[0] = frame.draws.batchedMeshes;
    return stats;
}
