#pragma once

// Seconds since the process started, from the monotonic clock. The platform layer or a test may
// install its own source; everything that measures real time (the time manager, the GUI event
// queue) reads it through here so a fake clock reaches all of them at once.
typedef double (*TimeSinceStartupFunction)();

double GetTimeSinceStartup();
// Null restores the monotonic clock.
void SetTimeSinceStartupFunction(TimeSinceStartupFunction function);
