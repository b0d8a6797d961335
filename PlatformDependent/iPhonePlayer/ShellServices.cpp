/*
 * Keeps the table of function pointers through which the engine calls the shell. Each forwarding
 * function tests its own entry first, so a table may be installed with some entries null. The
 * processor count does not use the table: it comes from the system or from an override. Neither
 * the table nor the override is guarded by a lock.
 */
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include <unistd.h>

namespace
{
ShellServiceFunctions s_Functions = {};
int32_t s_CPUCountOverride = 0;
} // namespace

// The table is replaced as a whole, not merged: an entry that is null in the new set is absent
// even if the old set had it. A caller can restore the earlier state by passing the returned set
// back in.
ShellServiceFunctions SetShellServiceFunctions(const ShellServiceFunctions& functions)
{
    const ShellServiceFunctions previous = s_Functions;
    s_Functions = functions;
    return previous;
}

int32_t VuruzSelectedRenderingAPI()
{
    return s_Functions.selectedRenderingAPI != nullptr ? s_Functions.selectedRenderingAPI() : 0;
}

void ShellNotifyGfxInited()
{
    if (s_Functions.notifyGfxInited != nullptr)
        s_Functions.notifyGfxInited();
}

void ShellNotifyPresent(const VuruzFrameStats& stats)
{
    if (s_Functions.notifyPresent != nullptr)
        s_Functions.notifyPresent(stats);
}

void ShellNotifyFramerateChange(int32_t targetFrameRate)
{
    if (s_Functions.notifyFramerateChange != nullptr)
        s_Functions.notifyFramerateChange(targetFrameRate);
}

void ShellQuit()
{
    if (s_Functions.quit != nullptr)
        s_Functions.quit();
}

void ShellDestroyDisplayLink()
{
    if (s_Functions.destroyDisplayLink != nullptr)
        s_Functions.destroyDisplayLink();
}

void ShellReleaseDisplayRenderBuffers()
{
    if (s_Functions.destroyDisplayRenderBuffers != nullptr)
        s_Functions.destroyDisplayRenderBuffers();
}

void ShellStartMotionSensors()
{
    if (s_Functions.startMotionSensors != nullptr)
        s_Functions.startMotionSensors();
}

void ShellReadGyroAndMotion()
{
    if (s_Functions.readGyroAndMotion != nullptr)
        s_Functions.readGyroAndMotion();
}

void ShellReadAccelerometer()
{
    if (s_Functions.readAccelerometer != nullptr)
        s_Functions.readAccelerometer();
}

bool ShellIsGyroAvailable()
{
    return s_Functions.isGyroAvailable != nullptr && s_Functions.isGyroAvailable();
}

int32_t ShellCPUCount()
{
    // Only a positive override counts; 0 and negative numbers fall through to the system's count.
    if (s_CPUCountOverride > 0)
        return s_CPUCountOverride;
    // sysconf answers -1 on failure, which becomes 1 here, so callers can divide by the result or
    // size a pool with it.
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int32_t>(count) : 1;
}

void SetShellCPUCountOverride(int32_t count)
{
    s_CPUCountOverride = count;
}
