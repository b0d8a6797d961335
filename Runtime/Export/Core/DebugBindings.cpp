/*
 * Takes log messages, exceptions and unhandled crashes from scripts into the engine's logging and
 * crash reporting. Managed strings are converted by local arguments whose text the callee sees
 * only as plain pointers, so those locals must outlive the call. Log messages become a record with
 * a mode chosen from the log type, and a context object is reduced to its instance ID.
 */
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/Core/DiagnosticsUtilsBindings.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Every script log record names the binding declaration, not the script: the script's own place is
// in its stack trace.
const char* const kScriptLogFile = "./Runtime/Export/Debug.bindings.h";
constexpr int32_t kScriptLogLine = 45;

int32_t ScriptLogMode(int32_t logType)
{
    switch (logType)
    {
    case kLogTypeError:
        return kLogModeScriptingError | kLogModeMayIgnoreLineNumber;
    case kLogTypeAssert:
        return kLogModeScriptingAssertion | kLogModeMayIgnoreLineNumber;
    case kLogTypeWarning:
        return kLogModeScriptingWarning | kLogModeMayIgnoreLineNumber;
    case kLogTypeLog:
        return kLogModeScriptingLog | kLogModeMayIgnoreLineNumber;
    case kLogTypeException:
        return kLogModeScriptingException | kLogModeMayIgnoreLineNumber;
    default:
        // A number that matches none of the cases is still logged, as an assertion.
        return kLogModeScriptingAssertion | kLogModeMayIgnoreLineNumber;
    }
}

// A worker must not read the wrapper's native object: the main thread may be destroying it.
int32_t ContextInstanceID(ScriptingObjectPtr context)
{
    if (!CurrentThreadIsMainThread())
        return 0;
    Object* object = GetOptionalEngineObject(context);
    // 0 means no context, so a worker thread and a missing object look the same to the log.
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The argument keeps the converted text alive until it goes out of scope.
const char* TextOrNull(ScriptingStringArgument& argument)
{
    // Keeps null apart from empty text; the crash record later stores both as empty.
    return argument.IsNull() ? nullptr : argument.ToUTF8().c_str();
}
} // namespace

void InternalCalls::DebugLogHandler_Internal_Log(int32_t logType, ScriptingStringPtr message,
                                                 ScriptingObjectPtr context)
{
    // Must live until PostLogRecord returns, since the record holds only a pointer into this text.
    ScriptingStringArgument text(message);
    LogRecord record;
    record.message = text.ToUTF8().c_str();
    record.file = kScriptLogFile;
    record.line = kScriptLogLine;
    record.mode = ScriptLogMode(logType);
    record.instanceID = ContextInstanceID(context);
    PostLogRecord(record);
}

void InternalCalls::DebugLogHandler_Internal_LogException(ScriptingObjectPtr exception, ScriptingObjectPtr context)
{
    LogScriptingException(exception, ContextInstanceID(context));
}

ScriptingBool InternalCalls::Debug_get_isDebugBuild()
{
    // Before the build settings exist the answer is 0, not a debug build.
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->isDebugBuild ? 1 : 0;
}

void InternalCalls::VuruzLogWriter_WriteStringToVuruzLogImpl(ScriptingStringPtr text)
{
    ScriptingStringArgument argument(text);
    // The text goes in as an argument, not as the format, so a script's "50%d" is printed as it
    // stands.
    PrintfConsole("%s", argument.ToUTF8().c_str());
}

void InternalCalls::UnhandledExceptionHandler_iOSNativeUnhandledExceptionHandler(ScriptingStringPtr type,
                                                                                 ScriptingStringPtr message,
                                                                                 ScriptingStringPtr stackTrace)
{
    // All three stay alive while the report copies their texts. On the main thread that call
    // doesn't return; on a worker it does, once the record is kept.
    ScriptingStringArgument typeText(type);
    ScriptingStringArgument messageText(message);
    ScriptingStringArgument traceText(stackTrace);
    ReportManagedExceptionAndCrash(TextOrNull(typeText), TextOrNull(messageText),
                                   TextOrNull(traceText));
}
