/*
 * Runs the kit's phases on a fixed number of threads. Start makes one thread and one context per
 * slot, and each thread then sleeps in WorkerBody until Execute puts a task in its context and
 * signals it. The context's two semaphores carry the whole handover: start passes the task to the
 * worker, done passes it back. Execute therefore must not run at the same time as another Execute,
 * Start or Stop on the same group.
 */
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include <pthread.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// One step below the default, so solving never starves the main thread.
constexpr int kWorkerPriority = 1;

void RunTask(const Enlighten::ThreadGroupTask& task)
{
    // The call in the condition does the work; false means this task has nothing left to process.
    while (Enlighten::ProcessThreadGroupTask(task.processor, task.threadIndex))
    {
    }
}
} // namespace

HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount)
    : m_ThreadCount(threadCount), m_Threads(kMemDynamicArray), m_Contexts(kMemDynamicArray)
{
}

HLRTThreadGroup::~HLRTThreadGroup()
{
    StopWorkers();
}

void HLRTThreadGroup::Release()
{
    // The group frees itself under the GI label, so it must have been allocated with that label
    // and must not be touched afterwards.
    VZ_DELETE(this, kMemGI);
}

void HLRTThreadGroup::Start()
{
    StopWorkers();
    m_Threads.resize_initialized(size_t(m_ThreadCount));
    m_Contexts.resize_initialized(size_t(m_ThreadCount));
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        m_Threads[i] = VZ_NEW(Thread, kMemGI)();
        m_Contexts[i] = VZ_NEW(WorkerContext, kMemGI)();
    }
    // Comes after the loop because StartWorkers reads both arrays for every slot.
    StartWorkers();
}

void HLRTThreadGroup::Stop()
{
    StopWorkers();
}

void HLRTThreadGroup::StartWorkers()
{
    PrintfConsole("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        WorkerContext& context = *m_Contexts[i];
        context.task = nullptr;
        context.thread = m_Threads[i];
        context.start.Reset();
        context.thread->SetName("EnlightenWorker");
        context.thread->Run(&HLRTThreadGroup::WorkerBody, &context, 0, -1);
    }
}

void HLRTThreadGroup::StopWorkers()
{
    // The quit flag goes up before the wake-up, so a stopping thread never runs a stale task.
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        if (m_Threads[i] == nullptr)
            continue;
        m_Threads[i]->SignalQuit();
        m_Contexts[i]->start.Signal();
        // The thread uses its context until it exits, so the context may be deleted only after
        // this wait.
        m_Threads[i]->WaitForExit(true);
    }
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        if (m_Threads[i] != nullptr)
            VZ_DELETE(m_Threads[i], kMemGI);
        if (m_Contexts[i] != nullptr)
            VZ_DELETE(m_Contexts[i], kMemGI);
        // Cleared slots are skipped by the next call, so the destructor may follow Stop without
        // freeing twice.
        m_Threads[i] = nullptr;
        m_Contexts[i] = nullptr;
    }
}

void* HLRTThreadGroup::WorkerBody(void* argument)
{
    WorkerContext& context = *static_cast<WorkerContext*>(argument);
    Thread& thread = *context.thread;
    thread.SetPriority(kWorkerPriority);
    PrintfConsole("  Thread -> id: %llx -> priority: %d \n",
                  static_cast<unsigned long long>(pthread_self()), thread.GetPriority());
    while (!thread.IsQuitSignaled())
    {
        context.start.WaitForSignal();
        if (thread.IsQuitSignaled())
            break;
        if (context.task != nullptr)
            RunTask(*context.task);
        context.task = nullptr;
        // Reset before done is signalled: once Execute returns, the next phase may signal start at
        // once, and a later reset would wipe that signal and leave the worker asleep.
        context.start.Reset();
        context.done.Signal();
    }
    return nullptr;
}

// Needs one task per thread in the array. The workers hold pointers into it, which is why Execute
// returns only after every done signal.
void HLRTThreadGroup::Execute(Enlighten::ThreadGroupTask* tasks, const char*)
{
    if (m_Contexts.size() != size_t(m_ThreadCount))
    {
        // Not started: the caller's thread does the whole phase.
        for (int32_t i = 0; i < m_ThreadCount; ++i)
            RunTask(tasks[i]);
        return;
    }
    for (int32_t i = 0; i < m_ThreadCount; ++i)
    {
        m_Contexts[i]->task = &tasks[i];
        // Task and reset both precede the start signal; a quick worker could otherwise find no
        // task, or have its done signal erased.
        m_Contexts[i]->done.Reset();
        m_Contexts[i]->start.Signal();
    }
    for (int32_t i = 0; i < m_ThreadCount; ++i)
        m_Contexts[i]->done.WaitForSignal();
}
