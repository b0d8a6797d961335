#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Logger: filters by type and passes what is allowed to its handler. Its fields are read
// without synchronisation: loggers are configured once and then only read.
struct VuruzEngine_Logger
{
    ScriptingObject header;
    ScriptingObject* handler; // ILogHandler
    bool enabled;
    int32_t filterType; // LogType
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Logger);

VuruzEngine_Logger* Logger_New(ScriptingObject* handler);
void Logger_ctor(VuruzEngine_Logger* self, ScriptingObject* handler);
ScriptingObject* Logger_get_handler(VuruzEngine_Logger* self);
void Logger_set_handler(VuruzEngine_Logger* self, ScriptingObject* handler);
bool Logger_get_enabled(VuruzEngine_Logger* self);
void Logger_set_enabled(VuruzEngine_Logger* self, bool enabled);
int32_t Logger_get_filterType(VuruzEngine_Logger* self);
void Logger_set_filterType(VuruzEngine_Logger* self, int32_t filterType);
bool Logger_IsTypeAllowed(VuruzEngine_Logger* self, int32_t logType);
void Logger_Log(VuruzEngine_Logger* self, int32_t logType, ScriptingObject* message);
void Logger_LogWithContext(VuruzEngine_Logger* self, int32_t logType, ScriptingObject* message,
                           ScriptingObject* context);
// The tag forms: "tag: message" at Log, Warning and Error.
void Logger_LogTag(VuruzEngine_Logger* self, ScriptingString* tag, ScriptingObject* message);
void Logger_LogWarningTag(VuruzEngine_Logger* self, ScriptingString* tag, ScriptingObject* message);
void Logger_LogErrorTag(VuruzEngine_Logger* self, ScriptingString* tag, ScriptingObject* message);
void Logger_LogFormat(VuruzEngine_Logger* self, int32_t logType, ScriptingString* format, ScriptingArray* args);
void Logger_LogFormatWithContext(VuruzEngine_Logger* self, int32_t logType, ScriptingObject* context,
                                 ScriptingString* format, ScriptingArray* args);
// Not filtered by type, only by the on switch.
void Logger_LogException(VuruzEngine_Logger* self, ScriptingObject* exception, ScriptingObject* context);
// "Null" for null; a boxed number by its invariant text; anything else by its ToString, which may be null.
ScriptingString* Logger_MessageText(ScriptingObject* message);
