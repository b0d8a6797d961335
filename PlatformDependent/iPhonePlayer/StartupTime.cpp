#include <mutex>
#include "Platform/Device/KernelInfo.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Input/TimeSinceStartup.h"

namespace
{
// 0 until the first reading.
double s_StartTime = 0.0;

// The uptime cache: the previous call's wall clock and the boot time read then. The render thread's
// frame statistics read the time too.
std::mutex s_UptimeMutex;
KernelTimeValue s_PreviousWallClock = {0, 0};
KernelTimeValue s_BootTime = {0, 0};
bool s_HasBootTime = false;

int64_t MicrosecondsBetween(const KernelTimeValue& earlier, const KernelTimeValue& later)
{
    return (later.seconds - earlier.seconds) * 1000000 + (later.microseconds - earlier.microseconds);
}

double ShellTimeSinceStartup()
{
    const double now = GetUptimeSeconds();
    if (s_StartTime == 0.0)
    {
        s_StartTime = now;
        return 0.0;
    }
    return now - s_StartTime;
}
} // namespace

double GetUptimeSeconds()
{
    std::lock_guard<std::mutex> lock(s_UptimeMutex);
    const KernelTimeValue now = ReadWallClock();
    // Within 33 ms the cached boot time stands; a longer gap may hide a clock change.
    if (!s_HasBootTime || MicrosecondsBetween(s_PreviousWallClock, now) > 33000)
        s_HasBootTime = ReadKernelBootTime(s_BootTime);
    s_PreviousWallClock = now;
    int64_t seconds = now.seconds - s_BootTime.seconds;
    int64_t microseconds = now.microseconds - s_BootTime.microseconds;
    if (microseconds < 0)
    {
        seconds -= 1;
        microseconds += 1000000;
    }
    return static_cast<double>(seconds) + static_cast<double>(microseconds) * 1e-6;
}

void iPhonePlayerRecordStartTime()
{
    SetTimeSinceStartupFunction(&ShellTimeSinceStartup);
    GetTimeSinceStartup();
}
