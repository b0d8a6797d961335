#pragma once
#include <cstdint>

// The kernel facts the shell reads with sysctl on the device, answered from Linux: the boot time and
// whether a process is traced. Tests pin them; the pinned answers stay until they are cleared.

// A wall-clock instant as the kernel hands it out (struct timeval).
struct KernelTimeValue
{
    int64_t seconds;
    int32_t microseconds;
};

// The wall-clock time of the boot (KERN_BOOTTIME). Like the device's, it moves when the wall clock is
// set, so that wall clock minus boot time stays the time since boot. False when it cannot be read.
bool ReadKernelBootTime(KernelTimeValue& bootTime);
// The wall clock (gettimeofday).
KernelTimeValue ReadWallClock();
// Whether the process with that id has a tracer attached (P_TRACED of KERN_PROC_PID). False when the
// process record cannot be read.
bool ReadProcessTraced(int32_t pid, bool& traced);

// Test pins; null functions give the real answers back.
struct KernelInfoOverrides
{
    bool (*bootTime)(KernelTimeValue& bootTime);
    KernelTimeValue (*wallClock)();
    bool (*processTraced)(int32_t pid, bool& traced);
};
void SetKernelInfoOverrides(const KernelInfoOverrides& overrides);
