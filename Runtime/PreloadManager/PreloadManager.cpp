#include "Runtime/PreloadManager/PreloadManager.h"
#include <semaphore.h>
#include <cerrno>
#include <climits>
#include <ctime>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/ManagedTempMemScope.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/PreloadManager/PreloadData.h"
#include "Runtime/PreloadManager/PreloadManagerOperation.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/AbsoluteTime.h"

namespace
{
PreloadManager* s_PreloadManager = nullptr;

// Loading allocates far more scratch memory than an ordinary worker.
constexpr uint64_t kPreloadTempAllocatorSize = 256 * 1024;

uint64_t NowTicks()
{
    return GetMonotonicAbsoluteTime();
}

// The wait for everything pauses at most this long between integrations (10 ms and 1 ms).
constexpr long kWaitPauseNanoseconds = 11000000;

// Returns at the loading thread's next performed operation, or when the pause is over.
void PauseUntilPerformed(Semaphore& performed)
{
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_nsec += kWaitPauseNanoseconds;
    if (deadline.tv_nsec >= 1000000000)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000;
    }
    while (sem_clockwait(performed.GetHandle(), CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR)
    {
    }
}

// The per-frame integration budget follows the loading thread's priority.
int BudgetForThreadPriority(int priority)
{
    switch (priority)
    {
    case 0:
        return 2;
    case 1:
        return 4;
    case 2:
        return 10;
    case 3:
        return 4;
    case 4:
        return 50;
    default:
        return 4;
    }
}
} // namespace

PreloadManager::PreloadManager()
{
    // Scenes list their first assets in a PreloadData read through the manager loader; naming its
    // record links the unit that registers its factory into every program that loads through here.
    (void)PreloadData::GetStaticType();
    m_Thread.SetName("VuruzPreload");
    m_Thread.SetPriority(kThreadPriorityBelowNormal);
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    if (operation == nullptr)
        return;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        operation->Retain();
        m_QueuedOperations.push_back(operation);
    }
    m_QueuedSemaphore.Signal();
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_QueuedOperations)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        for (PreloadManagerOperation* operation : m_ProcessingOperations)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
    }
    if (mustComplete)
    {
        WaitForAllOperations();
        return;
    }

    const int budget = BudgetForThreadPriority(m_Thread.GetPriority());
    const uint64_t start = NowTicks();
    int remaining = budget;
    while (IntegrateFinishedOperations(0, remaining))
    {
        remaining = budget - static_cast<int>(AbsoluteTimeToMilliseconds(NowTicks() - start));
        if (remaining <= 0)
            break;
    }
}

void PreloadManager::WaitForAllOperations()
{
    const int savedPriority = m_Thread.GetPriority();
    m_Thread.SetPriority(kThreadPriorityHigh);
    bool retried = false;
    while (HasPendingOperations())
    {
        // A completed operation may have made room for the next one: look again at once.
        if (IntegrateFinishedOperations(kIntegrateWaitingForAll, 16))
        {
            retried = false;
            continue;
        }
        // A performed scene asks for one more call before it integrates; only a second miss waits.
        if (!retried && IsFrontOperationPerformed())
        {
            retried = true;
            continue;
        }
        retried = false;
        PauseUntilPerformed(m_PerformedSemaphore);
    }
    m_Thread.SetPriority(savedPriority);
}

bool PreloadManager::IsFrontOperationPerformed()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return !m_ProcessingOperations.empty() &&
           m_ProcessingOperations[0]->GetState() == PreloadManagerOperation::kPerformed;
}

bool PreloadManager::HasPendingOperations()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return !m_QueuedOperations.empty() || !m_ProcessingOperations.empty();
}

bool PreloadManager::IntegrateFinishedOperations(int flags, int budgetMilliseconds)
{
    StartThreadIfNeeded((flags & kIntegrateStopping) != 0);

    PreloadManagerOperation* operation = nullptr;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_ProcessingOperations.empty())
            return false;
        operation = m_ProcessingOperations[0];
    }

    // Read before slicing: the slice may run while the loading step is still going on, and only an
    // operation already performed then may complete in this call.
    const int state = operation->GetState();
    const uint64_t sliceStart = NowTicks();
    const bool sliced = operation->IntegrateTimeSliced(budgetMilliseconds);
    operation->AddIntegrationTime(NowTicks() - sliceStart);
    if (!sliced)
        return false;
    if (state != PreloadManagerOperation::kPerformed)
        return false;
    // A held-back activation blocks everything behind it until a wait or a stop forces it.
    if ((flags & (kIntegrateStopping | kIntegrateWaitingForAll)) == 0 && !operation->GetAllowSceneActivation())
        return false;

    const uint64_t integrateStart = NowTicks();
    {
        Mutex::AutoLock lock(m_QueueMutex);
        m_ProcessingOperations.erase(m_ProcessingOperations.begin());
    }
    operation->IntegrateMainThread();
    if (!operation->CanContinueBeforeIntegration())
        m_IntegratedSemaphore.Signal();
    const uint64_t integrateEnd = NowTicks();

    operation->ReportLoadTimes(AbsoluteTimeToMilliseconds(operation->GetPerformTime()),
                               AbsoluteTimeToMilliseconds(integrateEnd - integrateStart),
                               AbsoluteTimeToMilliseconds(operation->GetIntegrationTime()),
                               AbsoluteTimeToMilliseconds(NowTicks() - operation->GetStartTime()));
    operation->SetState(PreloadManagerOperation::kComplete);
    operation->InvokeCompletionEvent();
    operation->Release();
    return true;
}

void PreloadManager::Stop()
{
    m_Thread.SignalQuit();
    m_QueuedSemaphore.Signal();
    for (;;)
    {
        bool processing = false;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            processing = !m_ProcessingOperations.empty();
        }
        if (!m_Thread.IsRunning() && !processing)
            break;
        IntegrateFinishedOperations(kIntegrateStopping, INT_MAX);
        Thread::Sleep(0.010);
    }
    m_Thread.WaitForExit(false);
    m_QueuedSemaphore.Reset();
    m_PerformedSemaphore.Reset();

    // Dropped outside the lock: clean-ups and destructors are other code.
    dynamic_array<PreloadManagerOperation*> dropped(kMemTempAlloc);
    {
        Mutex::AutoLock lock(m_QueueMutex);
        dropped.swap(m_QueuedOperations);
        m_ManagedDomain = nullptr;
    }
    for (PreloadManagerOperation* operation : dropped)
    {
        operation->CancelCoroutineCallback();
        operation->Release();
    }
}

void* PreloadManager::ThreadLoopEntry(void* userData)
{
    static_cast<PreloadManager*>(userData)->ThreadLoop();
    return nullptr;
}

void PreloadManager::ThreadLoop()
{
    // The runtime detaches a thread when it exits.
    if (ScriptingDomain* domain = static_cast<ScriptingDomain*>(m_ManagedDomain))
        scripting_thread_attach(domain);
    m_ManagedDomain = nullptr;

    for (;;)
    {
        m_QueuedSemaphore.WaitForSignal();
        m_PauseMutex.BlockUntilUnlocked();
        ManagedTempMemScope scratch;
        if (m_Thread.IsQuitSignaled())
            break;
        RunNextOperation();
        GetMemoryManager().ThreadTemporaryFrameMaintenance(false);
    }
}

void PreloadManager::StartThreadIfNeeded(bool stopping)
{
    if (stopping || m_Thread.IsRunning())
        return;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_QueuedOperations.empty())
            return;
    }
    m_ManagedDomain = scripting_domain_get();
    m_Thread.SetTempAllocatorSize(kPreloadTempAllocatorSize);
    m_Thread.Run(&PreloadManager::ThreadLoopEntry, this);
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_QueuedOperations.empty())
        return nullptr;
    size_t chosen = 0;
    int priority = m_QueuedOperations[0]->GetPriority();
    for (size_t i = 1; i < m_QueuedOperations.size(); ++i)
    {
        const int candidate = m_QueuedOperations[i]->GetPriority();
        if (candidate > priority)
        {
            chosen = i;
            priority = candidate;
        }
    }
    PreloadManagerOperation* operation = m_QueuedOperations[chosen];
    m_QueuedOperations.erase(m_QueuedOperations.begin() + chosen);
    m_ProcessingOperations.push_back(operation);
    return operation;
}

void PreloadManager::RunNextOperation()
{
    PreloadManagerOperation* operation = TakeNextOperation();
    if (operation == nullptr)
        return;
    const uint64_t start = NowTicks();
    operation->SetStartTime(start);
    operation->Perform();
    operation->SetPerformTime(NowTicks() - start);
    const bool canContinue = operation->CanContinueBeforeIntegration();
    // The main thread may free the operation as soon as it sees the new state.
    operation->SetState(PreloadManagerOperation::kPerformed);
    m_PerformedSemaphore.Signal();
    if (!canContinue)
        m_IntegratedSemaphore.WaitForSignal();
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        // Global new is the engine's new/delete allocator.
        s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

void StopPreloadManager()
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Stop();
}

void ReleasePreloadManager()
{
    if (s_PreloadManager == nullptr)
        return;
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
    // The loading thread is gone and no operation is left to integrate what it read.
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->DestroyThreadedObjects();
}
