/*
 * Reads boot time, wall clock and tracer state from Linux, unless a test has pinned the answer.
 * Each reader checks its own override first and returns that result unchanged, failure included,
 * so one fact can be pinned while the others stay real.
 */
#include "Platform/Device/KernelInfo.h"
#include <sys/time.h>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{
KernelInfoOverrides s_Overrides = {};

int64_t Nanoseconds(const timespec& time)
{
    // Widened before multiplying, so the product is computed in 64 bits whatever the width of
    // tv_sec.
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}
} // namespace

bool ReadKernelBootTime(KernelTimeValue& bootTime)
{
    if (s_Overrides.bootTime != nullptr)
        return s_Overrides.bootTime(bootTime);
    // Linux keeps the time since boot, not the boot instant: the instant is the wall clock minus it,
    // which follows clock changes the way the device's boot time does.
    timespec wall, sinceBoot;
    if (clock_gettime(CLOCK_REALTIME, &wall) != 0 || clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return false;
    const int64_t boot = Nanoseconds(wall) - Nanoseconds(sinceBoot);
    bootTime.seconds = boot / 1000000000;
    // The remainder is in nanoseconds: a boot of 1700000000250000000 ns splits into 1700000000 s
    // and 250000 µs.
    bootTime.microseconds = static_cast<int32_t>((boot % 1000000000) / 1000);
    return true;
}

KernelTimeValue ReadWallClock()
{
    if (s_Overrides.wallClock != nullptr)
        return s_Overrides.wallClock();
    timeval now;
    gettimeofday(&now, nullptr);
    return KernelTimeValue{static_cast<int64_t>(now.tv_sec), static_cast<int32_t>(now.tv_usec)};
}

bool ReadProcessTraced(int32_t pid, bool& traced)
{
    if (s_Overrides.processTraced != nullptr)
        return s_Overrides.processTraced(pid, traced);
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/%d/status", static_cast<int>(pid));
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    bool found = false;
    char line[256];
    while (!found && std::fgets(line, sizeof(line), file) != nullptr)
    {
        long tracer = 0;
        // Other lines fail on the literal prefix and convert nothing, so the loop goes on to the
        // next one.
        if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1)
        {
            // The kernel reports tracer 0 when nothing is attached.
            traced = tracer != 0;
            found = true;
        }
    }
    std::fclose(file);
    return found;
}

void SetKernelInfoOverrides(const KernelInfoOverrides& overrides)
{
    s_Overrides = overrides;
}
