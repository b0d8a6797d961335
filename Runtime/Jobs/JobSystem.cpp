/*
 * Holds the process-wide job queue, background queue and batch dispatcher in plain global
 * pointers, and brings them up and down in a fixed order. The global queue is built first and
 * destroyed last; stopping the workers is a separate step that leaves all three objects in place.
 * The pointers are not synchronised, so creating and destroying must not overlap with other
 * threads' use of the accessors.
 */
#include "Runtime/Jobs/JobSystem.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/ProcessorCount.h"

namespace
{
const uint64_t kMainWorkerTempBlockSize = 262144;

JobQueue* gJobQueue = nullptr;
BackgroundJobQueue* gBackgroundJobQueue = nullptr;
JobBatchDispatcher* gJobBatchDispatcher = nullptr;
} // namespace

void CreateJobQueue(const char* groupName, const char* workerName, int32_t workerCount)
{
    JobQueue::CreateFreeLists();
    if (workerCount == -1)
        workerCount = GetProcessorCount() - 1;
    // On a single core, -1 has become 0 by now and is raised to 1 below; a request for 200 is cut
    // to 128.
    workerCount = std::min<int32_t>(std::max<int32_t>(workerCount, 0), JobQueue::kMaxWorkerCount);
    // The main thread alone would serialise every parallel loop of the engine.
    workerCount = std::max<int32_t>(workerCount, 1);
    gJobQueue = new JobQueue(static_cast<uint32_t>(workerCount), kMainWorkerTempBlockSize, groupName, workerName);
}

void DestroyJobQueue()
{
    delete gJobQueue;
    gJobQueue = nullptr;
    JobQueue::DestroyFreeLists();
}

void CreateJobSystems()
{
    CreateJobQueue("Job", "Worker", -1);
    gBackgroundJobQueue = VZ_NEW(BackgroundJobQueue, kMemJobScheduler)();
    gJobBatchDispatcher = VZ_NEW(JobBatchDispatcher, kMemJobScheduler)(0, -1);
}

void StopJobWorkers()
{
    // The null checks allow for a start-up that made only some of the three, such as a lone
    // CreateJobQueue call.
    if (gJobBatchDispatcher != nullptr)
        gJobBatchDispatcher->KickJobs();
    if (gJobQueue != nullptr)
        gJobQueue->Shutdown(JobQueue::kQuitModeImmediately);
    if (gBackgroundJobQueue != nullptr)
        gBackgroundJobQueue->GetJobQueue().Shutdown(JobQueue::kQuitModeWhenIdle);
}

void DestroyJobSystems()
{
    VZ_DELETE(gJobBatchDispatcher, kMemJobScheduler);
    gJobBatchDispatcher = nullptr;
    // Has to go before DestroyJobQueue, which also frees the node lists that every queue shares
    // and so needs all queues gone.
    VZ_DELETE(gBackgroundJobQueue, kMemJobScheduler);
    gBackgroundJobQueue = nullptr;
    DestroyJobQueue();
}

JobQueue* GetJobQueue()
{
    return gJobQueue;
}

bool JobQueueIsCreated()
{
    // The scheduling calls take false as the sign to run their work on the calling thread.
    return gJobQueue != nullptr;
}

int32_t GetJobQueueWorkerCount()
{
    return gJobQueue != nullptr ? static_cast<int32_t>(gJobQueue->GetWorkerCount()) : 0;
}

bool ExecuteOneJobIfAny()
{
    return gJobQueue != nullptr && gJobQueue->ExecuteOneJob();
}

BackgroundJobQueue* GetBackgroundJobQueue()
{
    return gBackgroundJobQueue;
}

JobBatchDispatcher* GetJobBatchDispatcher()
{
    return gJobBatchDispatcher;
}
