/*
 * Hands each kit task to the engine's job system without a fence; the job runs the task, then
 * releases it, so nothing here waits for the task's completion.
 */
#include "Modules/Physics/PhysxJobDispatcher.h"
#include "Platform/PhysicsKit/PxTask.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
void RunKitTask(void* userData)
{
    physx::PxBaseTask* task = static_cast<physx::PxBaseTask*>(userData);
    task->run();
    task->release();
}
} // namespace

void PhysxJobDispatcher::submitTask(physx::PxBaseTask& task)
{
    ScheduleJobWithoutFence(&RunKitTask, &task, kJobPriorityReady);
}

uint32_t PhysxJobDispatcher::getWorkerCount() const
{
    return static_cast<uint32_t>(GetJobQueueWorkerCount()) + 1;
}
