#pragma once
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// The process's arguments, kept as given (not copied: the process owns them for its whole life).
// Options are "-name" elements, matched ignoring ASCII case; element 0 takes part like any other.

// Stores the vector and evaluates the run-mode and stack-trace options.
void ParseCommandLine(int argc, const char* const* argv);

// True when some whole element equals "-" followed by the name.
bool HasCommandLineArgument(const char* name);
// The elements after the first occurrence of the option, up to the first one that is not a value.
std::vector<core::string> GetValuesForCommandLineArgument(const char* name);
core::string GetFirstValueForCommandLineArgument(const char* name);

// Same look-up without copies, for callers that run before strings may allocate (the memory
// manager's "debugallocator" hook). *firstValue gets the first value in place, or null without one.
bool FindCommandLineArgument(const char* name, const char** firstValue);

bool IsBatchMode();
void SetBatchMode(bool batchMode);
bool IsHeadlessMode();
bool IsNoGraphicsMode();
bool IsRunningTests();
bool IsAutomated();
// None of batch mode, automated and running tests.
bool IsRunningInteractively();

// Platform questions that only other platforms answer with true: the first is asked by the class set-up of
// the sprite-mask, mesh and particle renderers, the second by the audio output selection.
bool GetPlatformRendererSetupFlag();
bool GetPlatformAudioOutputFlag();
