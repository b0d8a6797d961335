#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// Log: the three lines every game script logs through, onto the engine's log.
struct Log
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Log);

void Log_Info(ScriptingObject* message);
void Log_Warning(ScriptingObject* message);
void Log_Error(ScriptingObject* message);
