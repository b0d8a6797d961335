#pragma once
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/DynamicArray.h"

class PreloadManagerOperation;

// Runs loading work in two halves: the "VuruzPreload" thread takes queued operations one at a time
// by priority and performs them; the main thread integrates finished ones within a per-frame budget.
// The thread starts lazily, at the first integration after something was queued.
class PreloadManager
{
public:
    enum IntegrateFlags
    {
        kIntegrateStopping = 1 << 0,
        kIntegrateWaitingForAll = 1 << 1,
    };

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Any thread; takes a reference on the operation. Does not start the thread.
    void AddToQueue(PreloadManagerOperation* operation);
    // Main thread, once per frame.
    void UpdatePreloading();
    // Main thread; returns when nothing is queued or processing.
    void WaitForAllOperations();
    bool HasPendingOperations();
    // Main thread; true when it completed one operation.
    bool IntegrateFinishedOperations(int flags, int budgetMilliseconds);
    // Finishes everything, ends the thread and drops what is still queued. The manager stays usable.
    void Stop();

    // Holding it keeps the loading thread idle between operations.
    Mutex& GetPauseMutex() { return m_PauseMutex; }
    Thread& GetThread() { return m_Thread; }

private:
    static void* ThreadLoopEntry(void* userData);
    void ThreadLoop();
    void StartThreadIfNeeded(bool stopping);
    PreloadManagerOperation* TakeNextOperation();
    void RunNextOperation();
    bool IsFrontOperationPerformed();

    Thread m_Thread;
    Semaphore m_QueuedSemaphore;
    Semaphore m_IntegratedSemaphore;
    // Signalled per performed operation; wakes the main thread's wait for everything.
    Semaphore m_PerformedSemaphore;
    Mutex m_QueueMutex;
    Mutex m_PauseMutex;
    dynamic_array<PreloadManagerOperation*> m_QueuedOperations;
    dynamic_array<PreloadManagerOperation*> m_ProcessingOperations;
    void* m_ManagedDomain = nullptr;
};

// The process's preload manager, created on first use.
PreloadManager& GetPreloadManager();
// Stops the manager when it exists (player quit).
void StopPreloadManager();
// Destroys the manager (player clean-up); a later GetPreloadManager makes a new one.
void ReleasePreloadManager();
