#pragma once
#include <cstdint>

// Mode flags of a log record (bit values as stored).
enum LogMessageFlags : int32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeFatal = 0x10,
    kLogModeAssetImportError = 0x40,
    kLogModeAssetImportWarning = 0x80,
    kLogModeScriptingError = 0x100,
    kLogModeScriptingWarning = 0x200,
    kLogModeScriptingLog = 0x400,
    kLogModeScriptCompileError = 0x800,
    kLogModeScriptCompileWarning = 0x1000,
    kLogModeStickyError = 0x2000,
    kLogModeMayIgnoreLineNumber = 0x4000,
    kLogModeReportBug = 0x8000,
    kLogModeScriptingException = 0x20000,
    kLogModeDontExtractStacktrace = 0x40000,
    kLogModeScriptingAssertion = 0x200000,
    kLogModeStacktraceIsPostprocessed = 0x400000,
};

enum LogType : int32_t
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
    kLogTypeDebug = 5,
    kLogTypeCount = 6
};

// Built by the caller, usually on the stack; the log never keeps it after the call.
struct LogRecord
{
    const char* message = "";
    const char* extraText = "";
    const char* strippedStacktrace = "";
    const char* stacktrace = "";
    int32_t errorNum = 0;
    const char* file = "";
    int32_t line = 0;
    int32_t mode = 0;
    int32_t instanceID = 0;
    int32_t identifier = 0;
    uint64_t reserved = 0;
    bool sendToLogCallbacks = true;
};

void PostLogRecord(const LogRecord& record);

// Builds a record {message, empty texts, file, line, mode, instance ID} and posts it.
void DebugStringToFile(const char* message, const char* file, int line, int mode, int instanceID = 0);

#define ErrorString(msg) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeError)
#define ErrorStringObject(msg, instanceID) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeError, (instanceID))
#define WarningString(msg) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeScriptingWarning)
#define WarningStringObject(msg, instanceID)                                                                    \
    DebugStringToFile((msg), __FILE__, __LINE__, kLogModeScriptingWarning, (instanceID))
#define LogString(msg) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeLog)
#define AssertString(msg) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeAssert)
// A failed check posts an Assert record and execution continues.
#define AssertMsg(cond, msg)                                                                                    \
    do                                                                                                          \
    {                                                                                                           \
        if (!(cond))                                                                                            \
            AssertString(msg);                                                                                  \
    } while (0)
#define Assert(cond) AssertMsg(cond, "Assertion failed on expression: '" #cond "'")
