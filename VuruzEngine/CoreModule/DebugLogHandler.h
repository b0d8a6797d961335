#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.DebugLogHandler: the default logger's handler, which formats and hands the text to the
// engine log. No state.
struct VuruzEngine_DebugLogHandler
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_DebugLogHandler);

VuruzEngine_DebugLogHandler* DebugLogHandler_New();
// A format that does not fit its arguments raises the library's FormatException here.
void DebugLogHandler_LogFormat(VuruzEngine_DebugLogHandler* self, int32_t logType, ScriptingObject* context,
                               ScriptingString* format, ScriptingArray* args);
// A null exception raises ArgumentNullException and logs nothing.
void DebugLogHandler_LogException(VuruzEngine_DebugLogHandler* self, ScriptingObject* exception,
                                  ScriptingObject* context);
