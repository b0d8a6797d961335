#pragma once
#include <vector>

// The managed runtime as the player starts it, for benchmarks of managed classes: every compiled-in
// image, the object model with its classes, the engine's internal calls and a scripting manager over
// the facade and the core module. Quiet while it starts; runs once. Null when it started, else the
// step that failed. An extra image (a benchmark's own scripts) joins the scripting manager's
// assemblies; the first call's choice holds.
const char* StartManagedBenchmarkRuntime(const char* extraImage = nullptr);
// Several extra images, in that order.
const char* StartManagedBenchmarkRuntime(const std::vector<const char*>& extraImages);
