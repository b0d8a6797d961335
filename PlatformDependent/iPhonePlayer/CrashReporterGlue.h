#pragma once
#include <csignal>
#include <cstddef>
#include <ucontext.h>
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporterLogBuffer.h"
#include "Runtime/Utilities/CoreString.h"

// The engine's side of crash capture: its own records appended to the crash reporter's live report
// at crash time (the managed exception, the recent log lines, the user metadata), and on a later
// launch the saved report turned into the record that crash reporting uploads.

struct PlatformCrashReport;
struct CrashReportImage;
class CrashReport;

// "CrashReports" in the caches folder.
core::string GetCrashReportsDirectory();
core::string GetLiveCrashReportPath();

// Registers WriteCrashExtras with the shared crash reporter and points it at the live report path.
// A second call logs "Crash callback already added!" and changes nothing.
void InstallCrashCallback();

// Copies of the texts that the crash callback writes; any thread, before the process stops.
void KeepCrashManagedException(const char* type, const char* message, const char* stackTrace);

// The crash callback: appends the engine's records to the live report. Safe in a signal handler.
void WriteCrashExtras(siginfo_t* info, ucontext_t* context, void* callbackContext);
// The bodies of one managed-exception record and one log record; a negative descriptor only counts.
size_t WriteManagedExceptionFields(int fd, const char* type, const char* message, const char* stackTrace);
size_t WriteLogEntryFields(int fd, const CrashReporterLogBuffer::Slot& entry);

// The pending copy in the crash reports folder as a new report owned by the caller (deleted with
// VZ_DELETE under kMemCrashReporter), or null when there is none or it does not read. The copy stays
// where it is (its path in pendingFile): crash reporting deletes it once the upload is answered.
CrashReport* ConvertPendingCrashReport(core::string& pendingFile);

// The first image, in the report's order, whose range holds the address; isFirstImage says whether
// it is the report's first one (the program itself).
const CrashReportImage* FindCrashImageForAddress(const PlatformCrashReport& report, uint64_t address, bool& isFirstImage);
