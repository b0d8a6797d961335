#include "Runtime/Input/TimeSinceStartup.h"
#include <cstdint>
#include "Runtime/Utilities/AbsoluteTime.h"

namespace
{
double AbsoluteTimeToSeconds(uint64_t units)
{
    const AbsoluteTimebase timebase = GetAbsoluteTimebase();
    return static_cast<double>(units) * timebase.numerator / timebase.denominator * 1e-9;
}

// Taken during static construction, which is as close to the process start as this layer gets.
const uint64_t s_StartupAbsoluteTime = GetMonotonicAbsoluteTime();

double MonotonicTimeSinceStartup()
{
    return AbsoluteTimeToSeconds(GetMonotonicAbsoluteTime() - s_StartupAbsoluteTime);
}

TimeSinceStartupFunction s_TimeSinceStartup = nullptr;
} // namespace

double GetTimeSinceStartup()
{
    return s_TimeSinceStartup != nullptr ? s_TimeSinceStartup() : MonotonicTimeSinceStartup();
}

void SetTimeSinceStartupFunction(TimeSinceStartupFunction function)
{
    s_TimeSinceStartup = function;
}
