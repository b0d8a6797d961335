#include "Runtime/Input/TimeSinceStartup.h"
#include <atomic>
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

// A source may be installed while other threads read the time.
std::atomic<TimeSinceStartupFunction> s_TimeSinceStartup{nullptr};
} // namespace

double GetTimeSinceStartup()
{
    const TimeSinceStartupFunction function = s_TimeSinceStartup.load(std::memory_order_acquire);
    return function != nullptr ? function() : MonotonicTimeSinceStartup();
}

void SetTimeSinceStartupFunction(TimeSinceStartupFunction function)
{
    s_TimeSinceStartup.store(function, std::memory_order_release);
}
