#pragma once
#include <benchmark/benchmark.h>

// The engine's job queue, a worker per core but one, for each run of a benchmark: its Setup and
// Teardown. A file's own main once kept such a queue for its whole run; kept for a run, it leaves the
// files after it to run without one, as they always did. The first start prints cores and workers.
void StartBenchmarkJobQueue(const benchmark::State&);
void StopBenchmarkJobQueue(const benchmark::State&);
