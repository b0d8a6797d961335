/*
 * Ends the process in a chosen way on request, and keeps the latest unhandled managed exception
 * for crash reporting. A report is copied under a mutex, then handed to an optional sink, and only
 * then does the main thread trap. Readers take copies under the same mutex.
 */
#include "Runtime/Export/Core/DiagnosticsUtilsBindings.h"
#include <atomic>
#include <cstdlib>
#include <mutex>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Threads/Thread.h"

// The C++ runtime's own handler for pure virtual calls, declared here so that it can be called
// directly.
extern "C" void __cxa_pure_virtual();

namespace
{
// Several workers may report at once; the record is read after the fact.
std::mutex s_ReportMutex;
// Tells no report at all from a report whose texts are all empty.
bool s_Reported = false;
ReportedManagedException s_Report;
// Atomic because it is replaced without taking the report mutex.
std::atomic<CrashManagedExceptionSink> s_Sink{nullptr};
} // namespace

void DiagnosticsUtils_Bindings::ForceCrash(int32_t category, ScriptingExceptionPtr* exception)
{
    switch (category)
    {
    case kForcedCrashNullDereference:
        PrintfConsole("Forcing a crash -- Intentionally Dereferencing NULL pointer\n");
        __builtin_trap();
    case kForcedCrashFatalError:
        DebugStringToFile("Intentionally caused fatal error", __FILE__, __LINE__,
                          kLogModeError | kLogModeFatal | kLogModeReportBug);
        // The log does not end the process on a fatal record by itself; the caller asked for the end.
        std::abort();
    case kForcedCrashAbort:
        std::abort();
    case kForcedCrashPureVirtualCall:
        __cxa_pure_virtual();
        // The handler isn't declared as never returning; without this, a return would run on into
        // the default case.
        std::abort();
    default:
        if (exception != nullptr)
            *exception = CreateArgumentException("Invalid crash type: %d", static_cast<int>(category));
        return;
    }
}

void SetCrashManagedException(const char* type, const char* message, const char* stackTrace)
{
    // Held while the sink runs, so a sink that reads or clears the report would deadlock on this
    // mutex.
    std::lock_guard<std::mutex> lock(s_ReportMutex);
    s_Reported = true;
    s_Report.type = type != nullptr ? type : "";
    s_Report.message = message != nullptr ? message : "";
    s_Report.stackTrace = stackTrace != nullptr ? stackTrace : "";
    s_Report.onMainThread = CurrentThreadIsMainThread();
    if (CrashManagedExceptionSink sink = s_Sink.load())
        sink(s_Report.type.c_str(), s_Report.message.c_str(), s_Report.stackTrace.c_str());
}

void SetCrashManagedExceptionSink(CrashManagedExceptionSink sink)
{
    // Applies from the next load; a report that has already loaded the old sink may still call it.
    s_Sink.store(sink);
}

void CrashProcessNow()
{
    __builtin_trap();
}

void ReportManagedExceptionAndCrash(const char* type, const char* message, const char* stackTrace)
{
    // Recorded first, because nothing after the trap would run.
    SetCrashManagedException(type, message, stackTrace);
    if (CurrentThreadIsMainThread())
        CrashProcessNow();
}

bool GetReportedManagedException(ReportedManagedException& out)
{
    std::lock_guard<std::mutex> lock(s_ReportMutex);
    // On false, out is left as the caller had it.
    if (!s_Reported)
        return false;
    out.type = s_Report.type;
    out.message = s_Report.message;
    out.stackTrace = s_Report.stackTrace;
    out.onMainThread = s_Report.onMainThread;
    return true;
}

void ClearReportedManagedException()
{
    std::lock_guard<std::mutex> lock(s_ReportMutex);
    s_Reported = false;
    s_Report = ReportedManagedException();
}
