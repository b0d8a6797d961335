#pragma once
#include <functional>
#include "Tests/Fixtures/Objects/EngineStart.h"

// The object model is the process's, and a program runs the benchmarks of its files one file after
// another. A file that starts the object model calls this first, with its own name (__FILE__): when
// another file's start-up made the model there is, that one is torn down as between two tests (its
// objects deleted, its releases run, its class clean-ups run, the message tables and the unit cleaned
// up, not playing) and a fresh unit made, so the file starts from what its own program started with. Calls from the
// holder do nothing. A holder for good (the managed runtime, which cannot start twice) keeps it: another file asking
// for it then stops the program.
void TakeBenchmarkObjectModel(const char* file, bool forGood = false);
// What the holder's start-up made beside the object model (a module loaded, a device installed): undone
// when another file takes the model, the latest first, once its objects are gone.
void AtBenchmarkObjectModelRelease(std::function<void()> release);

// A file's start-up: takes the object model for it, runs the static initialisers and makes the object
// unit, then starts the engine as far as asked.
void StartBenchmarkEngine(EngineStart upTo, const char* caller = __builtin_FILE());
