/*
 * Runs low-priority jobs on a worker queue of its own and passes callbacks from other threads to
 * the main thread. Scheduling a callback takes a spare node or makes a new one, fills the record
 * behind it and enqueues it. The main thread calls it and puts the node on the spare stack, so
 * nodes and records are reused until the destructor frees them.
 */
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/Thread.h"

namespace
{
struct MainThreadJob
{
    JobFunc function;
    void* userData;
};
static_assert(sizeof(MainThreadJob) == 16, "one 16-byte record per callback node");

MainThreadJob* RecordOf(AtomicNode* node)
{
    return static_cast<MainThreadJob*>(node->data[0]);
}
} // namespace

BackgroundJobQueue::BackgroundJobQueue()
{
    m_Queue = VZ_NEW(JobQueue, kMemJobScheduler)(kWorkerCount, kWorkerTempBlockSize, "Background Job", "Worker");
    m_Queue->SetWorkerPriority(kThreadPriorityLow);
    m_MainThreadJobs = CreateAtomicQueue(kMemThread);
    m_SpareNodes = CreateAtomicStack();
}

BackgroundJobQueue::~BackgroundJobQueue()
{
    // The workers stop first, because a job still running may call ScheduleMainThreadJob, which
    // uses the queue and stack taken down below.
    m_Queue->Shutdown(JobQueue::kQuitModeWhenIdle);
    VZ_DELETE(m_Queue, kMemJobScheduler);
    m_Queue = nullptr;

    while (AtomicNode* node = m_MainThreadJobs->Dequeue())
        m_SpareNodes->Push(node);
    // Every record is named by exactly one spare node; the queue frees its own last dummy.
    while (AtomicNode* node = m_SpareNodes->Pop())
    {
        // The record goes first, since its address is read from the node.
        VZ_FREE(kMemThread, RecordOf(node));
        VZ_FREE(kMemThread, node);
    }
    DestroyAtomicQueue(m_MainThreadJobs, kMemThread);
    DestroyAtomicStack(m_SpareNodes);
}

JobFence BackgroundJobQueue::ScheduleJob(JobFunc function, void* userData, const JobFence& dependency, int32_t priority)
{
    return m_Queue->ScheduleJob(function, userData, dependency, priority);
}

void BackgroundJobQueue::ScheduleMainThreadJob(JobFunc function, void* userData)
{
    AtomicNode* node = m_SpareNodes->Pop();
    if (node == nullptr)
    {
        node = static_cast<AtomicNode*>(VZ_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16));
        node->_next = nullptr;
        node->data[0] = VZ_MALLOC(kMemThread, sizeof(MainThreadJob));
        node->data[1] = nullptr;
        node->data[2] = nullptr;
    }
    MainThreadJob* record = RecordOf(node);
    record->function = function;
    record->userData = userData;
    // Enqueued last: once the node is in the queue, the main thread may read the record at once.
    m_MainThreadJobs->Enqueue(node);
}

void BackgroundJobQueue::ExecuteMainThreadJobs()
{
    while (AtomicNode* node = m_MainThreadJobs->Dequeue())
    {
        const MainThreadJob* record = RecordOf(node);
        record->function(record->userData);
        // Given back only after the record was read; any earlier, another thread could pop the
        // node and overwrite function and userData.
        m_SpareNodes->Push(node);
    }
}
