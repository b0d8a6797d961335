#pragma once
#include <cstdint>

// What a graphics back end hands the shell with each finished frame. The shell passes it on and reads
// none of it; the layout is the one the back ends fill.
struct VuruzFrameStats
{
    // Engine frame statistics: the first seven; the last two are the device's.
    uint64_t frameCounters[9];
    int32_t frameValues[2];
    uint64_t deviceTime0;
    int32_t deviceValues0[3];
    uint64_t deviceTime1;
    int32_t deviceValues1[8];
};
