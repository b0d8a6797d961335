/*
 * Brackets a benchmark run with a job queue; the worker count is read after creation, and the
 * static prints it once.
 */
#include "Benchmarks/Support/BenchmarkJobQueue.h"
#include <cstdio>
#include <thread>
#include "Runtime/Jobs/JobSystem.h"

void StartBenchmarkJobQueue(const benchmark::State&)
{
    CreateJobQueue("Job", "Worker", -1);
    static const bool printed =
        std::printf("cores: %u, workers: %d\n", std::thread::hardware_concurrency(), GetJobQueueWorkerCount()) > 0;
    (void)printed;
}

void StopBenchmarkJobQueue(const benchmark::State&)
{
    DestroyJobQueue();
}
