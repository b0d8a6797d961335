#include "Platform/PhysicsKit/PxTask.h"
#include "Platform/PhysicsKit/PxCallbacks.h"

namespace physx
{
void PxTaskManager::submit(PxBaseTask& task)
{
    if (m_Dispatcher)
    {
        m_Dispatcher->submitTask(task);
        return;
    }
    task.run();
    task.release();
}

void PxLightCpuTask::setContinuation(PxTaskManager& manager, PxBaseTask* continuation)
{
    m_Manager = &manager;
    m_Continuation = continuation;
    m_References.store(1, std::memory_order_release);
}

void PxLightCpuTask::removeReference()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_Manager)
        m_Manager->submit(*this);
}

void PxLightCpuTask::release()
{
    if (auto* next = dynamic_cast<PxLightCpuTask*>(m_Continuation))
        next->removeReference();
}
}
