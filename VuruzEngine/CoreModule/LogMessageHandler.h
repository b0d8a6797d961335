#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// delegate void LogMessageHandler(string message, string stackTrace, LogType type)
struct VuruzEngine_LogMessageHandler
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_LogMessageHandler);

// delegate void LowMemoryHandler()
struct VuruzEngine_LowMemoryHandler
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_LowMemoryHandler);
