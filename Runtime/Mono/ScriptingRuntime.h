#pragma once

// Starts the managed runtime once, early at launch and before any engine data is read: registers
// every internal call, hands the runtime the arguments and folders and creates the root domain
// "VO2ROD Root Domain". False when the runtime could not start (its reason is printed); the shell
// treats that as fatal.
bool StartScriptingRuntime(const char* configurationFolder, const char* dataFolder, int argc, const char* const argv[]);
// Removes the managed stack-trace callback from the log, then stops the runtime.
void StopScriptingRuntime();
