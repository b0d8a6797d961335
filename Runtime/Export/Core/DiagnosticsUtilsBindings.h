#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"

// Ending the process on request, and the crash handling's record of a managed exception that
// nothing caught.

enum ForcedCrashCategory : int32_t
{
    kForcedCrashNullDereference = 0,
    kForcedCrashFatalError = 1,
    kForcedCrashAbort = 2,
    kForcedCrashPureVirtualCall = 3,
};

namespace DiagnosticsUtils_Bindings
{
// Does not return for a known category; any other puts System.ArgumentException
// "Invalid crash type: <n>" into the slot and returns.
void ForceCrash(int32_t category, ScriptingExceptionPtr* exception);
} // namespace DiagnosticsUtils_Bindings

// What the crash reporter is handed for an unhandled managed exception.
struct ReportedManagedException
{
    core::string type;
    core::string message;
    core::string stackTrace;
    bool onMainThread = false;
};

// Keeps copies of the texts for the crash reporter. On the main thread the process then ends; a
// worker's exception is kept as well (it used to be dropped) and the process goes on, since ending
// it from a worker would cut the main thread off in the middle of a frame.
void ReportManagedExceptionAndCrash(const char* type, const char* message, const char* stackTrace);
// The record the crash reporter reads; null texts are kept as empty ones.
void SetCrashManagedException(const char* type, const char* message, const char* stackTrace);
// Where crash capture keeps copies of its own that its signal handler can read without the lock;
// called by SetCrashManagedException with the same texts. Null removes it.
using CrashManagedExceptionSink = void (*)(const char* type, const char* message, const char* stackTrace);
void SetCrashManagedExceptionSink(CrashManagedExceptionSink sink);
// A trap instruction: the crash reporter sees the process stop where it was.
[[noreturn]] void CrashProcessNow();
// False when nothing was reported since the last clear.
bool GetReportedManagedException(ReportedManagedException& out);
void ClearReportedManagedException();
