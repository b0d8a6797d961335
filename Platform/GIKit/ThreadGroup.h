#pragma once
#include <cstdint>

namespace Enlighten
{
// One group thread's share of a parallel phase, prepared by the update manager: the phase's work
// list, an optional limiter and the index of the thread that runs it.
struct ThreadGroupTask
{
    void* processor;
    void* limiter;
    uint32_t threadIndex;
};

// Runs the next piece of the phase's work; true while pieces remain.
bool ProcessThreadGroupTask(void* processor, uint32_t threadIndex);

// The threads the update manager spreads its heavy phases over. Its worker thread calls Start when
// it begins and Stop when it ends, and Execute once per phase with one task per thread.
class IThreadGroup
{
public:
    virtual void Release() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual int32_t GetNumThreads() const = 0;
    // Returns once every task has run.
    virtual void Execute(ThreadGroupTask* tasks, const char* phaseName) = 0;

protected:
    virtual ~IThreadGroup() {}
};
} // namespace Enlighten
