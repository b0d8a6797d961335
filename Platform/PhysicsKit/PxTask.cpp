/*
 * Turns the last dropped reference of a light task into a submitted runner, which runs the task
 * and then drops one reference on its continuation, so chained tasks start each other.
 * setContinuation() has to come first, because it supplies the manager that removeReference()
 * submits to.
 */
#include "Platform/PhysicsKit/PxTask.h"
#include "Platform/PhysicsKit/PxCallbacks.h"

namespace physx
{
namespace
{
// Runs a light task, then hands the completion on to its continuation, taken when it was submitted.
class LightTaskRunner : public PxBaseTask
{
public:
    LightTaskRunner(PxLightCpuTask& task, PxBaseTask* continuation) : m_Task(task), m_Continuation(continuation) {}
    void run() override
    {
        PxBaseTask* continuation = m_Continuation;
        m_Task.run();
        if (auto* next = dynamic_cast<PxLightCpuTask*>(continuation))
            next->removeReference();
    }
    const char* getName() const override { return "PhysicsKit.LightTask"; }
    void release() override { delete this; }

private:
    PxLightCpuTask& m_Task;
    PxBaseTask* m_Continuation;
};
}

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
    // Stored last with release order, so a thread that acquires this count also sees the manager
    // and continuation set above.
    m_References.store(1, std::memory_order_release);
}

void PxLightCpuTask::removeReference()
{
    // fetch_sub returns the old value: going from 2 to 1 submits nothing, and the one caller that
    // sees 1 submits.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_Manager)
        m_Manager->submit(*new LightTaskRunner(*this, m_Continuation));
}
}
