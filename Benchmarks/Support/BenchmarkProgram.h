#pragma once
#include <benchmark/benchmark.h>
#include <functional>

// A benchmark program holds the files of one area and runs them one file after another in one
// process. What a file once set up in its own main for the whole run is made when its first
// benchmark runs instead, so a filter that leaves the file out costs nothing.

// Runs after the program's last benchmark, the latest registered first.
void AtBenchmarkProgramEnd(std::function<void()> cleanup);
// A set-up failed: the other benchmarks still run, but the program exits with 1, as the file's own
// program did. Prints the reason once.
void FailBenchmarkProgram(const char* reason);
// The main thread's allocators routed, with its 1 MiB temporary stack, as the player's start-up leaves
// them; once per process. Files that call it come after those that measure the boot-time path.
void RouteBenchmarkAllocators();
// The same as a benchmark's Setup, which runs on the main thread before any of its threads start.
void RouteBenchmarkAllocators(const benchmark::State&);

// For the program's main, after the run: the clean-ups, then the exit status.
int FinishBenchmarkProgram();
