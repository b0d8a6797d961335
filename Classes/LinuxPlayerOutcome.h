#pragma once
#include <cstdint>
#include <string>

// How a Linux player run went, beyond the application quitting: the bundle files that failed to
// load, and the files its options asked for (PNG frames, the WAV mix) with whether each was written.
// The run still goes on as on the device; only its exit status tells. Any thread may record.

// Forgets everything recorded; failed files count only inside bundleFolder (absolute).
void ResetLinuxPlayerOutcome(const std::string& bundleFolder);
// A serialized file the engine reported damaged or missing.
void RecordFailedBundleFile(const char* path);

// The options' output files, each named by what asked for it ("--presented 3"). Expected files that
// never got an outcome were not written.
void ExpectLinuxPlayerOutput(const std::string& option, const std::string& path);
// Logs where the file went, or that it could not be written (reason may be empty).
void RecordLinuxPlayerOutput(const std::string& path, bool written, const std::string& reason = std::string());

// An option the run could not carry out (the reason, naming the option); logged at once.
void RecordLinuxPlayerFailure(const std::string& reason);

// Once the engine is cleaned up: logs every failure and answers the exit status, 0 or 1.
int FinishLinuxPlayerOutcome();
