#pragma once
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

// The process's crash reporter. Once enabled, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and SIGTRAP
// are caught on an alternate stack: the handler writes the live report (signal, the crashed thread's
// frames, the loaded images), runs the crash callback, then hands the signal to whatever handled it
// before (the collector's, a test framework's, or the default action, which ends the process). A live
// report left by an earlier run is the pending report until it is purged.

struct CrashReporterCallbacks
{
    uint32_t version; // 0
    void* context;
    // Runs on the crashing thread inside the signal handler, after the live report is closed.
    void (*handleSignal)(siginfo_t* info, ucontext_t* context, void* callbackContext);
};

class PlatformCrashReporter
{
public:
    static PlatformCrashReporter& Shared();

    // <caches>/<data folder>/<identifier with "/" made "_">/<live report name>.
    static std::string LiveReportPathFor(const std::string& cachesFolder, const std::string& applicationIdentifier);
    // Extension of saved report files, with its dot.
    static const char* ReportExtension();
    // Name of the copy the engine converts on the launch after a crash.
    static const char* PendingCopyName();

    // Before Enable; the path is kept in a buffer of its own so the handler needs no allocation.
    bool SetLiveReportPath(const std::string& path);
    const char* GetLiveReportPath() const;
    // Version 0 only; false otherwise. Null removes the callback.
    bool SetCrashCallbacks(const CrashReporterCallbacks* callbacks);

    // Makes the report folder, records the loaded images and installs the handlers. A second call
    // succeeds without doing anything.
    bool Enable(std::string& error);
    bool IsEnabled() const;

    bool HasPendingReport() const;
    bool LoadPendingReportData(std::vector<uint8_t>& data, std::string& error) const;
    bool PurgePendingReport(std::string& error);

    // Images loaded after Enable are only known to reports once this is called again (not from a
    // signal handler: the loader's list takes a lock).
    void RefreshLoadedImages();
};
