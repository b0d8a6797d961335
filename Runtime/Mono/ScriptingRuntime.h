#pragma once

// Starts the managed runtime once, early at launch and before any engine data is read: registers
// every internal call, hands the runtime the arguments and folders and creates the root domain
// "VO2ROD Root Domain"; from then on rect transforms tell the managed layout code when their driven
// values need applying again. False when the runtime could not start (its reason is printed); the shell
// treats that as fatal.
bool StartScriptingRuntime(const char* configurationFolder, const char* dataFolder, int argc, const char* const argv[]);
// Removes the managed stack-trace callback from the log and the rect transforms' managed call, then
// stops the runtime.
void StopScriptingRuntime();
