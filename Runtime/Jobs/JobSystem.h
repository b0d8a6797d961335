#pragma once
#include <cstdint>

class BackgroundJobQueue;
class JobBatchDispatcher;
class JobQueue;

// Start-up, once, on the main thread: the global queue (processor count - 1 workers), the background
// queue and the global batch dispatcher.
void CreateJobSystems();
// Engine clean-up: kicks the global dispatcher, stops the global queue at once and lets the background
// queue run dry.
void StopJobWorkers();
void DestroyJobSystems();

// A count of -1 means processor count - 1; the result is clamped to 1..128. Creates the node free
// lists as well and stores the queue as the global one.
void CreateJobQueue(const char* groupName, const char* workerName, int32_t workerCount);
// Destroys the global queue, then every node kept in the free lists.
void DestroyJobQueue();

JobQueue* GetJobQueue();
bool JobQueueIsCreated();
// 0 when there is no queue.
int32_t GetJobQueueWorkerCount();
// Runs one job on the calling thread; false when nothing was ready.
bool ExecuteOneJobIfAny();

BackgroundJobQueue* GetBackgroundJobQueue();
JobBatchDispatcher* GetJobBatchDispatcher();
