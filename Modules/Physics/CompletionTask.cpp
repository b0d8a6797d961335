/*
 * Clears a done flag when armed and sets it when the kit runs the task.
 */
#include "Modules/Physics/CompletionTask.h"

void CompletionTask::Arm(physx::PxTaskManager& manager)
{
    m_Done.store(false, std::memory_order_relaxed);
    setContinuation(manager);
}

void CompletionTask::run()
{
    // The release store pairs with the acquire in IsDone, making the step's writes visible to the
    // waiter.
    m_Done.store(true, std::memory_order_release);
}

const char* CompletionTask::getName() const
{
    return "Completion Task";
}
