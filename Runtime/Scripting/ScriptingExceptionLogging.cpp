/*
 * Turns a managed exception into one log record, and supplies the managed stack trace for ordinary
 * log messages. LogScriptingException has ExceptionToLogText fetch the message and raw trace from
 * a managed helper, passes the trace through PostprocessStackTrace and posts the result. These
 * helpers run through ScriptingInvocation, which by default logs whatever they throw and so leads
 * back into LogScriptingException on the same thread. A per-thread depth counter ends that loop.
 */
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"

const char* const kManagedExceptionFileText = "currently not available on vo2rod";

namespace
{
// Per thread, because nesting belongs to one call stack: an exception being logged on another
// thread must not switch the helpers off here.
thread_local int t_ExceptionLogDepth = 0;

// Exception logs nested deeper than this on one thread (an exception thrown while an exception is
// being turned into text) are posted without calling managed code again.
constexpr int kMaxManagedExceptionLogDepth = 1;

struct ExceptionLogDepthScope
{
    ExceptionLogDepthScope() { ++t_ExceptionLogDepth; }
    ~ExceptionLogDepthScope() { --t_ExceptionLogDepth; }
};

bool MayCallManagedHelpers()
{
    // Depth 0 is a call from outside any exception log and depth 1 the outermost log; both may run
    // managed code. A log started while that one runs has depth 2 and may not.
    return t_ExceptionLogDepth <= kMaxManagedExceptionLogDepth;
}

const char* ClassNameOf(ScriptingObjectPtr object)
{
    ScriptingClassPtr klass = object != nullptr ? scripting_object_get_class(object) : nullptr;
    return klass != nullptr ? scripting_class_get_name(klass) : nullptr;
}
} // namespace

int GetScriptingExceptionLogDepth()
{
    return t_ExceptionLogDepth;
}

void PostprocessStackTrace(const char* text, core::string& output)
{
    ScriptingMethodPtr method = GetCoreScriptingClasses().stackTraceUtility_PostprocessStacktrace;
    if (method == nullptr || !MayCallManagedHelpers())
        return;
    ScriptingInvocation invocation(method);
    invocation.AddString(text);
    invocation.AddBoolean(true);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingStringPtr result = invocation.InvokeReturningString(&exception);
    if (exception != nullptr)
    {
        PrintfConsole("Failed to postprocess stacktrace\n");
        return;
    }
    output = ScriptingStringToCppString(result);
}

void ExceptionToLogText(ScriptingExceptionPtr exception, ScriptingExceptionText& text)
{
    // Cleared first, so a skipped or failed extraction leaves no text from an earlier use of the
    // record. The processed trace is written only by PostprocessStackTrace, so callers should pass
    // a fresh record.
    text.message.clear();
    text.rawStackTrace.clear();
    ScriptingMethodPtr method = GetCoreScriptingClasses().stackTraceUtility_ExtractStringFromExceptionInternal;
    if (method != nullptr && MayCallManagedHelpers())
    {
        ScriptingStringPtr message = nullptr;
        ScriptingStringPtr stackTrace = nullptr;
        ScriptingInvocation invocation(method);
        invocation.AddObject(exception);
        invocation.AddOutArgument(&message);
        invocation.AddOutArgument(&stackTrace);
        ScriptingExceptionPtr second = nullptr;
        // Logging is on by default, so Invoke has already logged the second exception, one level
        // deeper, when the error below is posted.
        invocation.Invoke(&second);
        if (second != nullptr)
        {
            const char* className = ClassNameOf(second);
            ErrorString(Format("Couldn't extract exception string from exception (another exception of class '%s' "
                               "was thrown while processing the stack trace)",
                               className != nullptr ? className : "")
                            .c_str());
            return;
        }
        text.message = ScriptingStringToCppString(message);
        text.rawStackTrace = ScriptingStringToCppString(stackTrace);
    }
    PostprocessStackTrace(text.rawStackTrace.c_str(), text.stackTrace);
    text.errorNum = 0;
    text.file = kManagedExceptionFileText;
    text.line = -1;
}

void LogScriptingException(ScriptingExceptionPtr exception, int32_t instanceID, const char* prefix,
                           bool sendToLogCallbacks)
{
    // Must precede the first helper call: an exception thrown by a helper is then logged at depth
    // 2, where the entry gets its class name but no message or trace.
    ExceptionLogDepthScope depth;
    ScriptingExceptionText text;
    text.file = kManagedExceptionFileText;
    ExceptionToLogText(exception, text);
    if (prefix != nullptr)
        text.message = core::string(prefix, kMemTempAlloc) + text.message;

    // The record holds bare pointers into text, so text must stay alive and unchanged until
    // PostLogRecord returns.
    LogRecord record;
    record.message = text.message.c_str();
    const char* className = ClassNameOf(exception);
    record.extraText = className != nullptr ? className : "";
    record.strippedStacktrace = text.stackTrace.c_str();
    record.stacktrace = text.rawStackTrace.c_str();
    record.errorNum = 0;
    record.file = kManagedExceptionFileText;
    record.line = -1;
    record.mode = kManagedExceptionLogMode;
    record.instanceID = instanceID;
    record.identifier = 0;
    record.sendToLogCallbacks = sendToLogCallbacks;
    PostLogRecord(record);
}

void ExtractManagedStackTraceForLog(const core::string&, core::string& strippedStacktrace, core::string& stacktrace,
                                    int32_t, core::string& file, int32_t& line, int32_t mode, int32_t)
{
    if ((mode & kLogModeDontExtractStacktrace) != 0 || !scripting_thread_is_attached())
        return;
    ScriptingClassPtr klass = FindScriptingClassInAssembly("VuruzEngine.dll", "VuruzEngine", "StackTraceUtility");
    ScriptingMethodPtr method =
        klass != nullptr ? scripting_class_get_method_from_name(klass, "ExtractStackTrace", 0) : nullptr;
    if (method == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    // Calls the runtime directly, not through ScriptingInvocation, so a failing helper does not
    // post an exception entry from inside the log system's own callback.
    ScriptingObjectPtr result = scripting_method_invoke(method, nullptr, nullptr, &exception);
    if (exception != nullptr)
    {
        PrintfConsole("Failed to extract vo2rod stacktrace from Log message\n");
        return;
    }
    stacktrace = ScriptingStringToCppString(reinterpret_cast<ScriptingStringPtr>(result));
    // With no managed trace there is nothing to attach the native location to, and
    // strippedStacktrace stays as the caller passed it.
    if (stacktrace.empty())
        return;
    if ((mode & kLogModeMayIgnoreLineNumber) == 0)
        stacktrace = Format("%s\n[%s line %d]", stacktrace.c_str(), file.c_str(), static_cast<int>(line));
    PostprocessStackTrace(stacktrace.c_str(), strippedStacktrace);
}
