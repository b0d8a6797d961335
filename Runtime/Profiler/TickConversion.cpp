#include "Runtime/Profiler/TickConversion.h"
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
TicksTimebase s_Timebase = {0, 0, 0.0};

void InitializeTicksTimebase(void*)
{
    const AbsoluteTimebase timebase = GetAbsoluteTimebase();
    SetTicksTimebase(timebase.numerator, timebase.denominator);
}

// Before the order-0 initialisers: job and loading code time themselves from their first step.
StaticInitRegistration s_TicksTimebaseRegistration(&InitializeTicksTimebase, nullptr, -1);
} // namespace

const TicksTimebase& GetTicksTimebase()
{
    return s_Timebase;
}

void SetTicksTimebase(uint32_t numerator, uint32_t denominator)
{
    s_Timebase.numerator = numerator;
    s_Timebase.denominator = denominator;
    // A zero denominator must not turn every duration into infinity or NaN.
    s_Timebase.secondsPerTick =
        denominator != 0 ? static_cast<double>(numerator) / static_cast<double>(denominator) * 1e-9 : 0.0;
}

uint64_t TicksToScaledUnits(uint64_t ticks)
{
    if (s_Timebase.denominator == 0)
        return 0;
    // A 32-bit numerator would overflow 64 bits after a few centuries of ticks at most; the wide
    // product keeps the result exact for every input.
    const unsigned __int128 product = static_cast<unsigned __int128>(ticks) * s_Timebase.numerator;
    return static_cast<uint64_t>(product / s_Timebase.denominator);
}

double TicksToSeconds(uint64_t ticks)
{
    return static_cast<double>(ticks) * s_Timebase.secondsPerTick;
}
