#pragma once
#include <cstdint>

// The process-wide ratio from absolute-time ticks to nanoseconds. Queried once by static
// initialisation; all zero before that, which makes every conversion answer 0.
struct TicksTimebase
{
    uint32_t numerator;
    uint32_t denominator;
    double secondsPerTick;
};

const TicksTimebase& GetTicksTimebase();
// Start-up (and tests) only: the conversions read the timebase without a lock.
void SetTicksTimebase(uint32_t numerator, uint32_t denominator);

// ticks * numerator / denominator, exact (no overflow of the intermediate product); 0 when the
// denominator is 0.
uint64_t TicksToScaledUnits(uint64_t ticks);
// ticks * seconds per tick.
double TicksToSeconds(uint64_t ticks);
