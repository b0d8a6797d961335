#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"

// Playing, with the time since start-up read from the benchmark's own clock and a time manager made
// with its reset values and installed; the caller starts and advances its frames.
inline TimeManager* StartBenchmarkTimeManager(double (*clock)())
{
    SetIsPlaying(true);
    SetTimeSinceStartupFunction(clock);
    auto* time = static_cast<TimeManager*>(
        Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
    time->ResetFields();
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    return time;
}
