// The job system against what a caller would otherwise do: the cost of one empty job from schedule to
// finished fence, a parallel loop over a million indices against a plain std::thread split with the same
// number of threads, and a memcpy-bound job set against single-thread memcpy bandwidth. oneTBB with the
// same number of threads (workers plus the caller) is the reference for the empty-job figures: each
// engine benchmark is followed by its oneTBB counterpart, so a ratio comes from one run.
#include <benchmark/benchmark.h>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
void EmptyJob(void*) {}

void EmptyForEach(void*, unsigned) {}

// One job at a time: the latency of a full schedule-run-finish round trip.
void BM_EmptyJobRoundTrip(benchmark::State& state)
{
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJob(fence, &EmptyJob, nullptr, kJobPriorityReady);
        SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TbbEmptyTaskRoundTrip(benchmark::State& state)
{
    tbb::task_group group;
    for (auto _ : state)
    {
        group.run([] {});
        group.wait();
    }
    state.SetItemsProcessed(state.iterations());
}

// Many groups in flight: schedule 256 single-job groups, then wait for them all.
void BM_EmptyJobThroughput(benchmark::State& state)
{
    const int32_t priority = static_cast<int32_t>(state.range(0));
    JobFence fences[256];
    for (auto _ : state)
    {
        for (JobFence& fence : fences)
            fence = ScheduleJobWithoutFence(&EmptyJob, nullptr, priority);
        for (JobFence& fence : fences)
            SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

// 256 tasks in one group, then one wait.
void BM_TbbEmptyTaskThroughput(benchmark::State& state)
{
    tbb::task_group group;
    for (auto _ : state)
    {
        for (int i = 0; i < 256; ++i)
            group.run([] {});
        group.wait();
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

// One group of 256 empty jobs.
void BM_EmptyForEachThroughput(benchmark::State& state)
{
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEach(fence, &EmptyForEach, nullptr, 256, nullptr, kJobPriorityReady);
        SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

// One task per index, as the engine's for-each makes one job per index.
void BM_TbbEmptyParallelForSimple(benchmark::State& state)
{
    for (auto _ : state)
        tbb::parallel_for(tbb::blocked_range<int>(0, 256, 1), [](const tbb::blocked_range<int>&) {},
                          tbb::simple_partitioner());
    state.SetItemsProcessed(state.iterations() * 256);
}

// oneTBB's default partitioning, which groups indices into fewer tasks.
void BM_TbbEmptyParallelForAuto(benchmark::State& state)
{
    for (auto _ : state)
        tbb::parallel_for(0, 256, [](int) {});
    state.SetItemsProcessed(state.iterations() * 256);
}

const int32_t kLoopCount = 1000000;

struct LoopData
{
    std::vector<float> input;
    std::vector<float> output;
    BlockRange ranges[kMaxJobsPerParallelLoop];
    // Extra square roots per element: 0 leaves the loop bound by memory bandwidth, more make it
    // bound by arithmetic, which is what shows how the work spreads over the cores.
    int64_t rounds = 0;

    explicit LoopData(int64_t extraRounds) : input(kLoopCount), output(kLoopCount), rounds(extraRounds)
    {
        for (int32_t i = 0; i < kLoopCount; ++i)
            input[i] = static_cast<float>(i) * 0.001f;
    }
};

void Transform(LoopData& data, uint64_t begin, uint64_t end)
{
    for (uint64_t i = begin; i < end; ++i)
    {
        float value = std::sqrt(data.input[i]) * 2.0f + 1.0f;
        for (int64_t r = 0; r < data.rounds; ++r)
            value = std::sqrt(value + 1.0f);
        data.output[i] = value;
    }
}

void TransformRange(void* userData, unsigned index)
{
    LoopData& data = *static_cast<LoopData*>(userData);
    const BlockRange& range = data.ranges[index];
    Transform(data, range.startIndex, range.startIndex + range.rangeSize);
}

void BM_ParallelForJobs(benchmark::State& state)
{
    LoopData data(state.range(0));
    for (auto _ : state)
    {
        const int32_t count = ConfigureBlockRanges(data.ranges, kLoopCount, 1024);
        JobFence fence;
        ScheduleJobForEach(fence, &TransformRange, &data, count, nullptr, kJobPriorityReady);
        SyncFence(fence);
        benchmark::DoNotOptimize(data.output.data());
    }
    state.SetItemsProcessed(state.iterations() * kLoopCount);
}

// The reference: start the workers' count of threads plus the caller, split evenly, join.
void BM_ParallelForStdThread(benchmark::State& state)
{
    LoopData data(state.range(0));
    const int32_t threads = GetJobQueueWorkerCount() + 1;
    for (auto _ : state)
    {
        std::vector<std::thread> pool;
        const uint64_t per = (kLoopCount + threads - 1) / threads;
        for (int32_t t = 1; t < threads; ++t)
        {
            const uint64_t begin = per * t;
            const uint64_t end = std::min<uint64_t>(begin + per, kLoopCount);
            pool.emplace_back([&data, begin, end] { Transform(data, begin, end); });
        }
        Transform(data, 0, std::min<uint64_t>(per, kLoopCount));
        for (std::thread& thread : pool)
            thread.join();
        benchmark::DoNotOptimize(data.output.data());
    }
    state.SetItemsProcessed(state.iterations() * kLoopCount);
}

void BM_ParallelForTbb(benchmark::State& state)
{
    LoopData data(state.range(0));
    for (auto _ : state)
    {
        tbb::parallel_for(tbb::blocked_range<uint64_t>(0, kLoopCount, 1024),
                          [&data](const tbb::blocked_range<uint64_t>& range)
                          { Transform(data, range.begin(), range.end()); });
        benchmark::DoNotOptimize(data.output.data());
    }
    state.SetItemsProcessed(state.iterations() * kLoopCount);
}

void BM_ParallelForSingleThread(benchmark::State& state)
{
    LoopData data(state.range(0));
    for (auto _ : state)
    {
        Transform(data, 0, kLoopCount);
        benchmark::DoNotOptimize(data.output.data());
    }
    state.SetItemsProcessed(state.iterations() * kLoopCount);
}

const size_t kCopyBytes = size_t(64) << 20;

struct CopyData
{
    std::vector<char> source;
    std::vector<char> destination;
    BlockRange ranges[kMaxJobsPerParallelLoop];

    CopyData() : source(kCopyBytes, 1), destination(kCopyBytes, 0) {}
};

void CopyRange(void* userData, unsigned index)
{
    CopyData& data = *static_cast<CopyData*>(userData);
    const BlockRange& range = data.ranges[index];
    std::memcpy(&data.destination[range.startIndex], &data.source[range.startIndex], range.rangeSize);
}

void BM_MemcpyJobs(benchmark::State& state)
{
    CopyData data;
    for (auto _ : state)
    {
        const int32_t count = ConfigureBlockRanges(data.ranges, static_cast<int32_t>(kCopyBytes), 1 << 20);
        JobFence fence;
        ScheduleJobForEach(fence, &CopyRange, &data, count, nullptr, kJobPriorityReady);
        SyncFence(fence);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCopyBytes);
}

void BM_MemcpySingleThread(benchmark::State& state)
{
    CopyData data;
    for (auto _ : state)
    {
        std::memcpy(data.destination.data(), data.source.data(), kCopyBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCopyBytes);
}
} // namespace

namespace
{
std::unique_ptr<tbb::global_control> s_TbbThreads;

// For each run, the engine's queue and oneTBB with the same thread count: its workers plus the caller.
void StartThreads(const benchmark::State&)
{
    CreateJobQueue("Job", "Worker", -1);
    s_TbbThreads = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                         static_cast<size_t>(GetJobQueueWorkerCount()) + 1);
}

void StopThreads(const benchmark::State&)
{
    s_TbbThreads.reset();
    DestroyJobQueue();
}
} // namespace

BENCHMARK(BM_EmptyJobRoundTrip)->Setup(StartThreads)->Teardown(StopThreads)->UseRealTime();
BENCHMARK(BM_TbbEmptyTaskRoundTrip)->Setup(StartThreads)->Teardown(StopThreads)->UseRealTime();
BENCHMARK(BM_EmptyJobThroughput)->Setup(StartThreads)->Teardown(StopThreads)->Arg(kJobPriorityPending)->Arg(kJobPriorityReady)->UseRealTime();
BENCHMARK(BM_TbbEmptyTaskThroughput)->Setup(StartThreads)->Teardown(StopThreads)->UseRealTime();
BENCHMARK(BM_EmptyForEachThroughput)->Setup(StartThreads)->Teardown(StopThreads)->UseRealTime();
BENCHMARK(BM_TbbEmptyParallelForSimple)->Setup(StartThreads)->Teardown(StopThreads)->UseRealTime();
BENCHMARK(BM_TbbEmptyParallelForAuto)->Setup(StartThreads)->Teardown(StopThreads)->UseRealTime();
BENCHMARK(BM_ParallelForJobs)->Setup(StartThreads)->Teardown(StopThreads)->Arg(0)->Arg(16)->UseRealTime();
BENCHMARK(BM_ParallelForTbb)->Setup(StartThreads)->Teardown(StopThreads)->Arg(0)->Arg(16)->UseRealTime();
BENCHMARK(BM_ParallelForStdThread)->Setup(StartThreads)->Teardown(StopThreads)->Arg(0)->Arg(16)->UseRealTime();
BENCHMARK(BM_ParallelForSingleThread)->Setup(StartThreads)->Teardown(StopThreads)->Arg(0)->Arg(16)->UseRealTime();
BENCHMARK(BM_MemcpyJobs)->Setup(StartThreads)->Teardown(StopThreads)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySingleThread)->Setup(StartThreads)->Teardown(StopThreads)->UseRealTime()->Unit(benchmark::kMillisecond);
