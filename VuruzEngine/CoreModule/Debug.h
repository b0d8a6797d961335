#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Debug: the scripts' log front end over the default logger. Every member goes through
// the logger's interfaces, so a replaced logger or handler sees every call.
struct VuruzEngine_Debug
{
    ScriptingObject header;
};
struct VuruzEngine_Debug_StaticFields
{
    ScriptingObject* defaultLogger; // ILogger
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Debug);

ScriptingObject* Debug_GetDefaultLogger();
void Debug_Log(ScriptingObject* message);
void Debug_LogFormat(ScriptingString* format, ScriptingArray* args);
void Debug_LogWarning(ScriptingObject* message);
void Debug_LogWarningWithContext(ScriptingObject* message, ScriptingObject* context);
void Debug_LogWarningFormat(ScriptingString* format, ScriptingArray* args);
void Debug_LogWarningFormatWithContext(ScriptingObject* context, ScriptingString* format, ScriptingArray* args);
void Debug_LogError(ScriptingObject* message);
void Debug_LogErrorWithContext(ScriptingObject* message, ScriptingObject* context);
void Debug_LogErrorFormat(ScriptingString* format, ScriptingArray* args);
void Debug_LogErrorFormatWithContext(ScriptingObject* context, ScriptingString* format, ScriptingArray* args);
void Debug_LogException(ScriptingObject* exception);
void Debug_LogExceptionWithContext(ScriptingObject* exception, ScriptingObject* context);
void Debug_LogAssertion(ScriptingObject* message);
bool Debug_get_isDebugBuild();
