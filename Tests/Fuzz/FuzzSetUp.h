#pragma once
#include <string>

// What a harness needs to lay out its inputs. A harness whose own set-up fails has found nothing in
// the engine: it reports and skips the input instead of ending the run as a crash would.

// One folder under TMPDIR (the system's temporary folder when unset) for the files a target must
// write, made on first use and removed with everything in it when the run exits; empty, reported,
// when it cannot be made. A crash leaves it, under the run folder of a test run.
const std::string& FuzzScratchFolder();

// Reports the first failed set-up of the run on the error stream; later ones pass in silence.
void ReportFuzzSetUpFailure(const std::string& what);
// Whether one was reported: a replay of the inputs that skipped them all has tested nothing.
bool FuzzSetUpFailed();
