#pragma once
#include <string>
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

// The same lines from the game's native code, built as UTF-8 texts.
void LogInfoLine(const std::string& line);
void LogWarningLine(const std::string& line);
void LogErrorLine(const std::string& line);
// The engine's null-reference error, logged as an uncaught one would be, for a script that goes on
// past a reference the scene left unset.
void LogNullReference();
