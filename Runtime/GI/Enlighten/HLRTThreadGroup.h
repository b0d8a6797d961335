#pragma once
#include <cstdint>
#include "Platform/GIKit/ThreadGroup.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/DynamicArray.h"

class Thread;

// The "EnlightenWorker" threads the kit spreads its phases over. Each waits on its own start
// semaphore between phases; Execute hands every thread its task and waits for all done signals.
class HLRTThreadGroup : public Enlighten::IThreadGroup
{
public:
    explicit HLRTThreadGroup(int32_t threadCount);
    ~HLRTThreadGroup() override;

    void Release() override;
    void Start() override;
    void Stop() override;
    int32_t GetNumThreads() const override { return m_ThreadCount; }
    void Execute(Enlighten::ThreadGroupTask* tasks, const char* phaseName) override;

    struct WorkerContext
    {
        Thread* thread = nullptr;
        Enlighten::ThreadGroupTask* task = nullptr;
        Semaphore start;
        Semaphore done;
    };

private:
    void StartWorkers();
    void StopWorkers();
    static void* WorkerBody(void* context);

    int32_t m_ThreadCount;
    dynamic_array<Thread*> m_Threads;
    dynamic_array<WorkerContext*> m_Contexts;
};
