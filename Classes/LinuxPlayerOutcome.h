#pragma once
#include <string>

// How a Linux player run went, beyond the application quitting: the bundle files that failed to
// load. The run still goes on as on the device; only its exit status tells. Any thread may record.

// Forgets everything recorded; failed files count only inside bundleFolder (absolute).
void ResetLinuxPlayerOutcome(const std::string& bundleFolder);
// A serialized file the engine reported damaged or missing.
void RecordFailedBundleFile(const char* path);

// Once the engine is cleaned up: logs every failure and answers the exit status, 0 or 1.
int FinishLinuxPlayerOutcome();
