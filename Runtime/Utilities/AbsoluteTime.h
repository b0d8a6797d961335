#pragma once
#include <cstdint>

// The monotonic absolute-time counter (never goes back, stops in no sleep we care about).
// Units are nanoseconds: its timebase is 1/1.
uint64_t GetMonotonicAbsoluteTime();

struct AbsoluteTimebase
{
    uint32_t numerator;
    uint32_t denominator;
};

// Converts counter units to nanoseconds: ns = units * numerator / denominator.
AbsoluteTimebase GetAbsoluteTimebase();

// Counter units to milliseconds through the timebase; 0 when the timebase has no denominator.
double AbsoluteTimeToMilliseconds(uint64_t units);
