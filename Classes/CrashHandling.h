#pragma once
#include <exception>

// Crash capture at start-up: the engine's crash callback, the crash reporter enabled, a report left
// by the previous run saved into the crash reports folder ("crash-<seconds><extension>" and the
// fixed pending copy), and a logger for uncaught exceptions in front of the handler before it.
// Main thread, once, before anything else of the start-up. Every failure prints one line and the
// start-up goes on.
void InitCrashHandling();

// Logs "Uncaught exception: <type>: <what>\n<call stack>" to the system log, then hands on to the
// terminate handler that was installed before InitCrashHandling.
void UncaughtExceptionLogger();
