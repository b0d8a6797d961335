#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace core
{
class string;
}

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

// The entry point of all diagnostics: attaches stack traces as configured, then prints.
void PostLogRecord(const LogRecord& record);
// Prints a record whose stack-trace texts are final: log callbacks, print listeners, printer.
void PrintLogRecord(const LogRecord& record);

LogType LogTypeFromMode(int32_t mode);

// Posts {text, mode, instance ID} unless an equal triple was posted since the last clear.
void PostLogRecordOnce(const char* text, int32_t mode, int32_t instanceID);
void ClearPostedOnceMessages();

// Per log type: 0 none, 1 managed stack trace only, 2 full native (not available here).
enum StackTraceLogType : int32_t
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2,
};

void ApplyDefaultStackTraceLogType(int32_t mode);
void ApplyDefaultStackTraceLogTypeFor(int32_t type, int32_t mode);
// -1 removes the override (the effective value stays until the next default is applied).
void SetStackTraceLogTypeOverride(int32_t type, int32_t mode);
int32_t GetStackTraceLogType(int32_t type);
int32_t GetStackTraceLogTypeOverride(int32_t type);

// Returns true when the text should also go to the output stream.
typedef bool (*LogPrintHook)(LogType type, const char* format, va_list args);
typedef void (*LogStackTraceCallback)(const core::string& message, core::string& strippedStacktrace,
                                      core::string& stacktrace, int32_t errorNum, core::string& file, int32_t& line,
                                      int32_t mode, int32_t instanceID);
typedef void (*LogPrintListener)(LogType type, const char* format, va_list args);

void SetPrintHook(LogPrintHook hook);
void SetStackTraceCallback(LogStackTraceCallback callback);
// Null restores standard output.
void SetLogOutputStream(FILE* stream);

void AddPrintToLogListener(LogPrintListener listener);
void RemovePrintToLogListener(LogPrintListener listener);
// Runtime clean-up: drops every listener.
void CleanupPrintToLogListeners();
void PrintToLogListeners(LogType type, const char* format, ...);

void VPrintfWithLogType(LogType type, const char* format, va_list args);
#define VZ_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
void PrintfError(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
void PrintfAssert(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
void PrintfWarning(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
void PrintfLog(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
void PrintfConsole(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);

// One console line per text line, long lines cut into pieces of at most maxLineLength (-1: 1023).
void PrintMultilineToConsole(const char* text, int maxLineLength = -1);

// Builds a record {message, empty texts, file, line, mode, instance ID} and posts it.
void DebugStringToFile(const char* message, const char* file, int line, int mode, int instanceID = 0);

#define ErrorString(msg) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeError)
#define ErrorStringObject(msg, instanceID) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeError, (instanceID))
#define WarningString(msg) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeScriptingWarning)
#define WarningStringObject(msg, instanceID)                                                                           \
    DebugStringToFile((msg), __FILE__, __LINE__, kLogModeScriptingWarning, (instanceID))
#define LogString(msg) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeLog)
#define AssertString(msg) DebugStringToFile((msg), __FILE__, __LINE__, kLogModeAssert)
// A failed check posts an Assert record and execution continues.
#define AssertMsg(cond, msg)                                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(cond))                                                                                                   \
            AssertString(msg);                                                                                         \
    } while (0)
#define Assert(cond) AssertMsg(cond, "Assertion failed on expression: '" #cond "'")
