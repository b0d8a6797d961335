/*
 * Answers the managed Time properties by forwarding each call to the global time manager, so no
 * time state is kept here; the time scale is the one value scripts can also write.
 */
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/TimeManager.h"

float InternalCalls::Time_get_timeSinceLevelLoad()
{
    return GetTimeManager().GetTimeSinceLevelLoad();
}

float InternalCalls::Time_get_deltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float InternalCalls::Time_get_unscaledTime()
{
    return GetTimeManager().GetUnscaledTime();
}

float InternalCalls::Time_get_unscaledDeltaTime()
{
    return GetTimeManager().GetUnscaledDeltaTime();
}

float InternalCalls::Time_get_maximumDeltaTime()
{
    return GetTimeManager().GetMaximumDeltaTime();
}

float InternalCalls::Time_get_smoothDeltaTime()
{
    return GetTimeManager().GetSmoothDeltaTime();
}

float InternalCalls::Time_get_timeScale()
{
    return GetTimeManager().GetTimeScale();
}

void InternalCalls::Time_set_timeScale(float scale)
{
    GetTimeManager().SetTimeScale(scale);
}

int32_t InternalCalls::Time_get_frameCount()
{
    return GetTimeManager().GetFrameCount();
}

float InternalCalls::Time_get_realtimeSinceStartup()
{
    // The managed property is a float with 24 significant bits: from 131072 seconds on, its steps
    // are 1/64 second.
    return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
}
