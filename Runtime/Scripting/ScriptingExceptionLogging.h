#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

// Managed exceptions that reach native code become log entries with the managed message and the
// post-processed managed stack trace; ordinary log messages get the current managed stack trace.

// What an exception log entry carries besides the class name.
struct ScriptingExceptionText
{
    core::string message;
    core::string stackTrace;    // post-processed
    core::string rawStackTrace; // as the managed side produced it
    int32_t errorNum = 0;
    core::string file;
    int32_t line = -1;
};

// The file text of every exception log entry: there is no native source location.
extern const char* const kManagedExceptionFileText;
// Mode of an exception entry: the exception log type, the managed-exception marker, and a stack
// trace that is already attached.
constexpr int32_t kManagedExceptionLogMode = 0x420100;

// Fills the record through the managed StackTraceUtility. When that throws, an error is posted and
// the record keeps empty texts.
void ExceptionToLogText(ScriptingExceptionPtr exception, ScriptingExceptionText& text);
// The managed post-processing of a stack trace; on failure the output is left as it was.
void PostprocessStackTrace(const char* text, core::string& output);
// Posts one log entry for the exception, prefix (when given) before its message. The context is the
// instance id of the engine object whose script threw, 0 for none.
void LogScriptingException(ScriptingExceptionPtr exception, int32_t instanceID, const char* prefix = nullptr,
                           bool sendToLogCallbacks = true);

// The log system's stack-trace callback (SetStackTraceCallback): the managed trace of the calling
// thread, for threads that are attached to the runtime.
void ExtractManagedStackTraceForLog(const core::string& message, core::string& strippedStacktrace,
                                    core::string& stacktrace, int32_t errorNum, core::string& file, int32_t& line,
                                    int32_t mode, int32_t instanceID);

// How deep exception logs nest on this thread: the managed helpers that turn an exception into text
// are only called from the outermost one, so helpers that throw for every input cannot recurse.
int GetScriptingExceptionLogDepth();
