#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.ILogger: a log handler with a type filter, an on switch and the convenience forms.
VO2ROD_DECLARE_CLASS(VuruzEngine_ILogger);

// The interface calls, dispatched through the logger's class; a null logger raises
// NullReferenceException.
void ILogger_Log(ScriptingObject* logger, int32_t logType, ScriptingObject* message);
void ILogger_LogWithContext(ScriptingObject* logger, int32_t logType, ScriptingObject* message,
                            ScriptingObject* context);
void ILogger_LogFormat(ScriptingObject* logger, int32_t logType, ScriptingString* format, ScriptingArray* args);
