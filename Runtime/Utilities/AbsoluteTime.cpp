#include "Runtime/Utilities/AbsoluteTime.h"
#include <time.h>

uint64_t GetMonotonicAbsoluteTime()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

AbsoluteTimebase GetAbsoluteTimebase()
{
    return AbsoluteTimebase{1, 1};
}

double AbsoluteTimeToMilliseconds(uint64_t units)
{
    const AbsoluteTimebase timebase = GetAbsoluteTimebase();
    if (timebase.denominator == 0)
        return 0.0;
    return static_cast<double>(units) * timebase.numerator / timebase.denominator / 1.0e6;
}
