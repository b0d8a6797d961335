#pragma once
// Kit tasks. A light task counts references; when the count falls to zero it goes to its task
// manager's dispatcher (or runs at once when the manager has none). Dispatchers call run() and then
// release() of what they were given; for a light task that is a kit-owned runner, so run() is the
// last the kit touches of the task itself and its owner may re-arm or destroy it once run() is done.
#include <atomic>
#include <cstdint>

namespace physx
{
class PxCpuDispatcher;

class PxBaseTask
{
public:
    virtual ~PxBaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void release() {}
};

class PxTaskManager
{
public:
    explicit PxTaskManager(PxCpuDispatcher* dispatcher) : m_Dispatcher(dispatcher) {}
    PxCpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }
    // Hands the task to the dispatcher; without one runs and releases it on this thread.
    void submit(PxBaseTask& task);

private:
    PxCpuDispatcher* m_Dispatcher;
};

class PxLightCpuTask : public PxBaseTask
{
public:
    // Arms the task: reference count 1, so the caller's removeReference() starts it.
    void setContinuation(PxTaskManager& manager, PxBaseTask* continuation = nullptr);
    void addReference() { m_References.fetch_add(1, std::memory_order_relaxed); }
    void removeReference();
    int32_t getReference() const { return m_References.load(std::memory_order_acquire); }
    PxTaskManager* getTaskManager() const { return m_Manager; }

private:
    std::atomic<int32_t> m_References{0};
    PxTaskManager* m_Manager = nullptr;
    PxBaseTask* m_Continuation = nullptr;
};
}
