#include "Modules/VuruzAnalytics/Public/AnalyticsClock.h"
#include <mutex>
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/DateTime.h"

namespace
{
struct FirstReadings
{
    double startupSeconds = 0.0;
    uint64_t wallMs = 0;
    bool taken = false;
};

std::mutex s_Lock;
FirstReadings s_First;
} // namespace

namespace AnalyticsClock
{
uint64_t EpochMs()
{
    const double now = GetTimeSinceStartup();
    std::lock_guard<std::mutex> hold(s_Lock);
    if (!s_First.taken)
    {
        s_First.startupSeconds = now;
        s_First.wallMs = static_cast<uint64_t>((GetDateTimeUtcTicks() - kUnixEpochTicks) / 10000);
        s_First.taken = true;
    }
    const double elapsed = (now - s_First.startupSeconds) * 1000.0;
    return s_First.wallMs + static_cast<uint64_t>(elapsed > 0.0 ? elapsed : 0.0);
}

double NowMs()
{
    return GetTimeSinceStartup() * 1000.0;
}

uint32_t SecondsSinceStartup()
{
    return static_cast<uint32_t>(GetTimeSinceStartup());
}

void Restart()
{
    std::lock_guard<std::mutex> hold(s_Lock);
    s_First.taken = false;
}
} // namespace AnalyticsClock
