/*
 * Sets up crash capture and rescues the report of the previous run. InitCrashHandling connects the
 * engine's callbacks, enables the reporter, copies a pending report to disk through
 * SavePendingReport, and installs UncaughtExceptionLogger last. That logger describes the
 * exception in flight and chains to the handler it replaced, which is kept in
 * s_PreviousTerminateHandler.
 */
#include "Classes/CrashHandling.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <execinfo.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporter.h"
#include "Platform/CrashReporter/PlatformCrashReporter.h"
#include "Platform/Foundation/SystemLog.h"
#include "PlatformDependent/iPhonePlayer/CrashReporterGlue.h"
#include "Runtime/Export/Core/DiagnosticsUtilsBindings.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
std::terminate_handler s_PreviousTerminateHandler = nullptr;

// Written beside the target and renamed over it: a reader never sees half a report.
bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& data)
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    // An empty report counts as written without calling fwrite, since an empty vector's data
    // pointer may be null.
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // The call stands before "&& ok" here and in the next two steps, so that it runs even after an
    // earlier failure; the file is closed in every case.
    ok = std::fflush(file) == 0 && ok;
    // The contents are forced to disk before the rename, so that the final name does not come to
    // stand for data that was not yet stored.
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    // Reached after a failed write or a failed rename; the target keeps whatever it held before.
    std::remove(temporary.c_str());
    return false;
}

void SavePendingReport(PlatformCrashReporter& reporter)
{
    const std::string folder = GetCrashReportsDirectory().c_str();
    std::string error;
    if (!CreateDirectoryRecursive(core::string(folder.c_str())))
    {
        std::printf("CrashReporter: could not create crash report directory: %s: %s\n", folder.c_str(), strerror(errno));
        return;
    }
    std::vector<uint8_t> data;
    if (!reporter.LoadPendingReportData(data, error))
    {
        std::printf("CrashReporter: failed to load crash report data: %s\n", error.c_str());
        return;
    }
    // The name carries the time of saving, in seconds, not the time of the crash.
    char name[64];
    std::snprintf(name, sizeof(name), "crash-%llu%s", static_cast<unsigned long long>(std::time(nullptr)),
                  PlatformCrashReporter::ReportExtension());
    if (WriteAtomically(folder + "/" + name, data))
    {
        std::printf("CrashReporter: saved pending crash report.\n");
        // Purged only once the time-stamped copy is on disk. If that copy fails, the reporter
        // keeps its pending report. A failed purge is only printed, as the copy exists by then.
        if (!reporter.PurgePendingReport(error))
            std::printf("CrashReporter: couldn't remove pending report: %s\n", error.c_str());
    }
    else
        std::printf("CrashReporter: couldn't save crash report.\n");
    // Written whatever the time-stamped copy did: the engine converts this one.
    if (WriteAtomically(folder + "/" + PlatformCrashReporter::PendingCopyName(), data))
        std::printf("CrashReporter: saved copy of pending crash report.\n");
    else
        std::printf("CrashReporter: couldn't save copy of pending crash report.\n");
}

std::string CurrentExceptionText()
{
    std::string type = "unknown";
    // Null when terminate was called with no exception being handled; the type then stays
    // "unknown" and the reason empty.
    if (const std::type_info* info = abi::__cxa_current_exception_type())
    {
        int status = 0;
        // The demangled name is allocated with malloc, so it is copied into type and then freed.
        // If demangling fails, the raw name is used, and freeing null does nothing.
        char* demangled = abi::__cxa_demangle(info->name(), nullptr, nullptr, &status);
        type = status == 0 && demangled != nullptr ? demangled : info->name();
        std::free(demangled);
    }
    std::string reason;
    if (std::exception_ptr current = std::current_exception())
    {
        try
        {
            // Throwing it again is the way to reach what(). Both handlers are local, so nothing
            // leaves this function: a std::runtime_error("disk full") gives "std::runtime_error:
            // disk full", and a thrown int gives "int: ".
            std::rethrow_exception(current);
        }
        catch (const std::exception& exception)
        {
            reason = exception.what();
        }
        catch (...)
        {
        }
    }
    return type + ": " + reason;
}
} // namespace

void UncaughtExceptionLogger()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::string stack;
    // All the strings sit in one allocated block, so a single free releases them. On null the
    // stack is left empty and the exception is still logged.
    if (char** symbols = backtrace_symbols(frames, count))
    {
        for (int i = 0; i < count; ++i)
            stack += std::string(i > 0 ? "\n" : "") + symbols[i];
        std::free(symbols);
    }
    SystemLog("Uncaught exception: %s\n%s", CurrentExceptionText().c_str(), stack.c_str());
    // A terminate handler must not return, so abort follows in case there was no previous handler
    // or it came back.
    if (s_PreviousTerminateHandler != nullptr)
        s_PreviousTerminateHandler();
    std::abort();
}

void InitCrashHandling()
{
    InstallCrashCallback();
    SetCrashManagedExceptionSink(&KeepCrashManagedException);
    // Crash reporting sends what the last run left once the connect settings are read.
    SetPendingCrashImporter(&ConvertPendingCrashReport);
    PlatformCrashReporter& reporter = PlatformCrashReporter::Shared();
    std::string error;
    if (reporter.Enable(error))
        std::printf("CrashReporter: initialized\n");
    else
        SystemLog("CrashReporter: could not enable crash reporter: %s", error.c_str());
    // Checked whether or not enabling succeeded, so a report from the last run is still looked
    // for.
    if (reporter.HasPendingReport())
        SavePendingReport(reporter);
    // Pushes out the lines printed above now, because abort need not flush buffered output.
    std::fflush(stdout);
    // The exchange returns the handler in force until now. Running this twice would store the
    // logger as its own previous handler, and it would then call itself without end.
    s_PreviousTerminateHandler = std::set_terminate(&UncaughtExceptionLogger);
}
