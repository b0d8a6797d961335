/*
 * Turns log records into output and decides which stack trace each one carries. DebugStringToFile
 * and PostLogRecordOnce build a record for PostLogRecord, which fills in the trace texts by the
 * setting of the record's log type and passes a copy to PrintLogRecord. That feeds the log
 * callbacks, then the print listeners, then the printer chosen by mode. A per-thread depth counter
 * stops messages that keep causing new messages, and a locked set remembers what was posted once.
 */
#include "Runtime/Logging/LogAssert.h"
#include <pthread.h>
#include <cstring>
#include <set>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/LazyStaticObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
const char* const kNoStacktraceOnThisPlatform = "Stacktrace is not supported on this platform.";

// Indexed by LogType. Written on the main thread during start-up.
int32_t s_StackTraceOverride[kLogTypeCount] = {-1, -1, -1, -1, -1, -1};
// The setting in force: the override when there is one, otherwise the last default applied. At
// start only kLogTypeLog goes without a trace.
int32_t s_StackTraceEffective[kLogTypeCount] = {1, 1, 1, 0, 1, 1};

LogStackTraceCallback s_StackTraceCallback = nullptr;

bool IsValidLogType(int32_t type)
{
    return type >= 0 && type < kLogTypeCount;
}

// ---- Recursion depth, per thread -----------------------------------------------------------------

pthread_key_t s_DepthKey;
// A pthread key has no value that means "none", so this flag says whether s_DepthKey may be used.
// It is constant-initialised, so a static constructor that logs early reads false.
bool s_DepthKeyCreated = false;

// Created on demand as well: other units may log from their static constructors before ours ran.
void CreateDepthKey()
{
    if (!s_DepthKeyCreated)
        s_DepthKeyCreated = pthread_key_create(&s_DepthKey, nullptr) == 0;
}

void DeleteDepthKey()
{
    if (s_DepthKeyCreated)
        pthread_key_delete(s_DepthKey);
    s_DepthKeyCreated = false;
}

// The counter is stored in the key's pointer value itself, so nothing is allocated, and a thread
// that has not logged yet reads null, which is 0.
intptr_t AdjustLogDepth(intptr_t delta)
{
    CreateDepthKey();
    // Without a key the depth counts as 1, the outermost level, so the message still prints.
    if (!s_DepthKeyCreated)
        return 1;
    intptr_t depth = reinterpret_cast<intptr_t>(pthread_getspecific(s_DepthKey)) + delta;
    pthread_setspecific(s_DepthKey, reinterpret_cast<void*>(depth));
    return depth;
}

// A fresh key makes every thread's counter read 0, so logging keeps working through the rest of
// the ordered clean-up.
void ResetLogDepth(void*)
{
    // Deleting must come first: CreateDepthKey does nothing while the flag is set.
    DeleteDepthKey();
    CreateDepthKey();
}

struct LogDepthKeyOwner
{
    LogDepthKeyOwner() { CreateDepthKey(); }
    ~LogDepthKeyOwner() { DeleteDepthKey(); }
};

LogDepthKeyOwner s_LogDepthKeyOwner;
StaticInitRegistration s_LogDepthReset(nullptr, &ResetLogDepth, kStaticInitOrderThreadLocal);

// ---- Posted-once messages --------------------------------------------------------------------------

struct PostedOnceEntry
{
    core::string text;
    int32_t mode;
    int32_t instanceID;

    bool operator<(const PostedOnceEntry& o) const
    {
        // The set takes two entries as equal when neither is less, so all three fields must take
        // part. The text comes last and is compared only when both numbers match.
        if (instanceID != o.instanceID)
            return instanceID < o.instanceID;
        if (mode != o.mode)
            return mode < o.mode;
        return text.compare(o.text) < 0;
    }
};

// Any thread may post once, so the set carries its own lock.
struct PostedOnceMessages
{
    Mutex lock;
    std::set<PostedOnceEntry> entries;
};

LazyStatic<PostedOnceMessages> s_PostedOnceMessages(kMemUtility, "Log System", "LogMessages");

// Printer of a mode; differs from the log type on purpose (0x804 is an Error printed as a Log).
typedef void (*LogPrinter)(const char* format, ...);

LogPrinter PrinterForMode(int32_t mode)
{
    if (mode & (kLogModeLog | kLogModeScriptingLog))
        return &PrintfLog;
    if (mode & (kLogModeAssetImportWarning | kLogModeScriptingWarning))
        return &PrintfWarning;
    if (mode & (kLogModeAssert | kLogModeScriptingAssertion))
        return &PrintfAssert;
    return &PrintfError;
}

struct LogDepthScope
{
    intptr_t depth;
    LogDepthScope() : depth(AdjustLogDepth(1)) {}
    ~LogDepthScope() { AdjustLogDepth(-1); }
};
} // namespace

LogType LogTypeFromMode(int32_t mode)
{
    // The first match wins, so a mode with several bits takes the type tested earliest:
    // kLogModeError | kLogModeAssert (0x3) is an Error.
    if (mode & kLogModeScriptingException)
        return kLogTypeException;
    if (mode & (kLogModeError | kLogModeFatal | kLogModeAssetImportError | kLogModeScriptingError |
                kLogModeScriptCompileError | kLogModeStickyError))
        return kLogTypeError;
    if (mode & (kLogModeAssert | kLogModeScriptingAssertion))
        return kLogTypeAssert;
    if (mode & (kLogModeAssetImportWarning | kLogModeScriptingWarning | kLogModeScriptCompileWarning))
        return kLogTypeWarning;
    return kLogTypeLog;
}

void PrintLogRecord(const LogRecord& record)
{
    // Must precede the callbacks, whose own messages it counts: a message has depth 1, one logged
    // from its callback 2, and one logged from there 3, which is dropped.
    LogDepthScope depthScope;
    // A log from a log callback or printer still prints; one more level is runaway recursion.
    if (depthScope.depth > 2)
        return;

    LogType type = LogTypeFromMode(record.mode);
    if (record.sendToLogCallbacks)
        GetGlobalCallbacks().logCallbacks.Invoke(record, type, CurrentThreadIsMainThread());

    // An error number takes precedence: an assert that carries one is printed without the
    // "Assertion failed" text.
    if (record.errorNum != 0)
        PrintToLogListeners(type, "%s (Error: %d)\n\n", record.message, record.errorNum);
    else if (type == kLogTypeAssert)
    {
        core::string text(record.message, kMemTempAlloc);
        if (record.strippedStacktrace != nullptr)
        {
            text += "\n";
            text += record.strippedStacktrace;
        }
        PrintToLogListeners(type, "Assertion failed: %s\n\n", text.c_str());
    }
    else
        PrintToLogListeners(type, "%s\n\n", record.message);

    LogPrinter printer = PrinterForMode(record.mode);
    // Script errors and warnings get the long form even when the setting of their type is 0.
    if (s_StackTraceEffective[type] != 0 || (record.mode & (kLogModeScriptingError | kLogModeScriptingWarning)))
    {
        core::string output(record.message, kMemTempAlloc);
        if (record.stacktrace != nullptr)
        {
            output += "\n";
            output += record.stacktrace;
        }
        core::string prefix(kMemTempAlloc);
        if (record.errorNum != 0)
        {
            // The longest text is 7 + 11 + 1 characters plus the terminator, 20 bytes.
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "Error: %i ", static_cast<int>(record.errorNum));
            prefix = buffer;
        }
        bool multiLine = record.stacktrace != nullptr || output.find('\n') != core::string::npos;
        printer("%s %s(%sFilename: %s Line: %i)%s", output.c_str(), multiLine ? "\n" : "", prefix.c_str(),
                record.file != nullptr ? record.file : "", static_cast<int>(record.line), multiLine ? "\n\n" : "\n");
    }
    else
        printer("%s\n", record.message);
}

void PostLogRecord(const LogRecord& record)
{
    if (record.mode & kLogModeStacktraceIsPostprocessed)
    {
        PrintLogRecord(record);
        return;
    }

    // The copy holds bare pointers, so the three strings it will point into are declared here,
    // where they outlive the PrintLogRecord call.
    LogRecord copy = record;
    core::string stripped(kMemTempAlloc);
    core::string full(kMemTempAlloc);
    core::string file(kMemTempAlloc);
    if (!(record.mode & kLogModeDontExtractStacktrace))
    {
        int32_t setting = s_StackTraceEffective[LogTypeFromMode(record.mode)];
        if (setting == kStackTraceLogFull)
        {
            stripped = kNoStacktraceOnThisPlatform;
            full = kNoStacktraceOnThisPlatform;
        }
        else if (setting == kStackTraceLogScriptOnly && s_StackTraceCallback != nullptr)
        {
            file = record.file != nullptr ? record.file : "";
            core::string message(record.message, kMemTempAlloc);
            // The callback may rewrite file and line; copy.file is set afterwards because a write
            // can move the string's buffer.
            s_StackTraceCallback(message, stripped, full, record.errorNum, file, copy.line, record.mode,
                                 record.instanceID);
            copy.file = file.c_str();
        }
    }
    // Set in either case, so a record with kLogModeDontExtractStacktrace prints with empty traces,
    // whatever the caller had put there.
    copy.strippedStacktrace = stripped.c_str();
    copy.stacktrace = full.c_str();
    PrintLogRecord(copy);
}

void DebugStringToFile(const char* message, const char* file, int line, int mode, int instanceID)
{
    LogRecord record;
    record.message = message;
    record.file = file;
    record.line = line;
    record.mode = mode;
    record.instanceID = instanceID;
    PostLogRecord(record);
}

void PostLogRecordOnce(const char* text, int32_t mode, int32_t instanceID)
{
    // Before static initialisation and after clean-up there is no set: every call posts.
    PostedOnceMessages* messages = s_PostedOnceMessages.GetIfCreated();
    if (messages != nullptr)
    {
        // Held only for the lookup. Printing under the lock would make a callback that also posts
        // once ask for a lock its own thread holds.
        Mutex::AutoLock lock(messages->lock);
        PostedOnceEntry entry = {core::string(text, kMemUtility), mode, instanceID};
        // The insert reports false for a triple already present; the same text with another
        // instanceID is new and prints.
        if (!messages->entries.insert(entry).second)
            return;
    }
    LogRecord record;
    record.message = text;
    record.mode = mode;
    record.instanceID = instanceID;
    PostLogRecord(record);
}

void ClearPostedOnceMessages()
{
    PostedOnceMessages* messages = s_PostedOnceMessages.GetIfCreated();
    if (messages == nullptr)
        return;
    Mutex::AutoLock lock(messages->lock);
    messages->entries.clear();
}

void SetStackTraceCallback(LogStackTraceCallback callback)
{
    s_StackTraceCallback = callback;
}

void ApplyDefaultStackTraceLogType(int32_t mode)
{
    for (int32_t type = 0; type < kLogTypeCount; ++type)
        ApplyDefaultStackTraceLogTypeFor(type, mode);
}

void ApplyDefaultStackTraceLogTypeFor(int32_t type, int32_t mode)
{
    if (!IsValidLogType(type))
        return;
    // With override 2 and mode 1 the setting stays 2; with override -1 it becomes 1.
    s_StackTraceEffective[type] = s_StackTraceOverride[type] != -1 ? s_StackTraceOverride[type] : mode;
}

void SetStackTraceLogTypeOverride(int32_t type, int32_t mode)
{
    if (!IsValidLogType(type))
        return;
    s_StackTraceOverride[type] = mode;
    if (mode != -1)
        s_StackTraceEffective[type] = mode;
}

int32_t GetStackTraceLogType(int32_t type)
{
    return IsValidLogType(type) ? s_StackTraceEffective[type] : 0;
}

int32_t GetStackTraceLogTypeOverride(int32_t type)
{
    return IsValidLogType(type) ? s_StackTraceOverride[type] : -1;
}
