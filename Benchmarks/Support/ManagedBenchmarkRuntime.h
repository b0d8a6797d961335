#pragma once

// The managed runtime as the player starts it, for benchmarks of managed classes: every compiled-in
// image, the object model with its classes, the engine's internal calls and a scripting manager over
// the facade and the core module. Quiet while it starts; runs once. Null when it started, else the
// step that failed.
const char* StartManagedBenchmarkRuntime();
