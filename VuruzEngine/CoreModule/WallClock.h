#pragma once
#include "Platform/VO2ROD/CorlibDateTime.h"

// VuruzEngine.WallClock: the current local date and time, and the Unix epoch as a UTC date.
struct VuruzEngine_WallClock
{
    ScriptingObject header;
};
struct VuruzEngine_WallClock_StaticFields
{
    System_DateTime s_Epoch; // 1970-01-01 00:00:00 UTC, set by the class constructor
};
VO2ROD_DECLARE_CLASS(VuruzEngine_WallClock);

System_DateTime WallClock_get_now();
System_DateTime WallClock_get_epoch();
