#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Threads/CappedSemaphore.h"

class AtomicQueue;
class AtomicStack;
class Semaphore;
class Thread;
class WorkStealingDeque;
struct AtomicNode;
struct JobNode;

// Runs jobs on a fixed set of worker threads. Work comes in groups; a group's fence is finished when
// all its jobs and its completion function have run. Lock-free throughout: see JobGroup.h for the
// version protocol that every group follows.
class JobQueue
{
public:
    enum
    {
        kMaxWorkerCount = 128,
    };
    enum QuitMode : int32_t
    {
        kQuitModeRunning = 0,
        kQuitModeImmediately = 1,
        kQuitModeWhenIdle = 2,
    };
    // Priorities of the scheduling calls.
    enum : int32_t
    {
        kPriorityPending = 0,
        kPriorityReady = 1,
    };

    // Starts the workers at once. Needs the node free lists (CreateFreeLists).
    JobQueue(uint32_t workerCount, uint64_t tempBlockSize, const char* groupName, const char* workerName);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Effective once. Mode 1: workers leave at their next turn, queued jobs never run. Mode 2: workers
    // leave the first time they find no work.
    void Shutdown(int32_t mode);
    void SetWorkerPriority(int priority);

    // Each runs at most one job on the calling thread (one index of a for-each); false when they found
    // nothing to take.
    bool ExecuteOneJob();
    bool ExecuteReadyJob();
    bool ExecutePendingGroup();
    // 1 when this call finished the group.
    // run = false finishes the job without running it or its group's completion (a job dropped by
    // an immediate shutdown), so its fence still reports done and its group is recycled.
    int32_t ExecuteJob(JobNode* node, uint64_t finishedVersion, int32_t decrement, bool run = true);

    JobGroup* AllocateJobGroup(int32_t jobCount, const JobFence& dependency);
    static void ReleaseJobGroup(JobGroup* group);

    // Priority 1 makes the jobs ready at once, anything else queues the group as pending.
    JobFence ScheduleGroup(JobGroup* group, int32_t priority);
    // Hands a batch chain (CreateBatchGroup) to the pending queue in one step.
    void ScheduleGroups(JobGroup* firstGroup, JobGroup* lastGroup);
    JobFence ScheduleJob(JobFunc function, void* userData, const JobFence& dependency, int32_t priority);
    JobGroup* CreateForEachGroup(JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                                 const JobFence& dependency);
    JobFence ScheduleJobForEach(JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                                const JobFence& dependency, int32_t priority);
    JobGroup* CreateBatchGroup(JobFunc function, void* userData, const JobFence& dependency, JobGroup* previous);
    JobGroup* CreateBatchForEachGroup(JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                                      const JobFence& dependency, JobGroup* previous);
    // Finished when every input fence has finished (and the completion has run).
    JobFence CombineDependencies(JobFunc completion, void* userData, const JobFence* fences, int32_t count);

    void WaitForJobGroup(JobGroup* group, uint32_t fenceVersion);
    bool AddWaiter(JobGroup* group, uint32_t fenceVersion, Semaphore* waiter);
    // 1: the group ran here and has finished; -1: started here, still running; 0: not started here.
    int32_t TryStartGroup(JobGroup* group, JobNode* first, uint64_t version, int32_t decrement);
    void LinkBehindDependency(const JobFence& dependency, JobNode* first, JobNode* last);
    void ResolveDependency(const JobFence& dependency);

    static bool IsGroupDone(const JobGroup* group, uint32_t fenceVersion);

    // Marks a waiter node; calling it signals the waiter's semaphore.
    static void SignalWaiter(void* userData);
    static void NoOpJob(void* userData, unsigned index);

    const JobFence& GetDefaultFence() const { return m_DefaultFence; }
    uint32_t GetWorkerCount() const { return m_WorkerCount; }
    int32_t GetQuitMode() const { return m_QuitMode.load(); }
    int32_t GetActiveWorkerCount() const { return m_ActiveWorkers.load(); }
    // Summed over the threads that scheduled and ran jobs.
    int32_t GetOutstandingJobCount() const;

    // The process-wide node and group free lists that every queue shares.
    static void CreateFreeLists();
    // Frees every node kept in the lists; no queue may be alive.
    static void DestroyFreeLists();

private:
    static void* WorkerLoop(void* userData);

    // oneIndex: a range node yields one index and is made ready again (for the callers that promise
    // to run one job); otherwise its taker claims indices until none are left. -1 when a range node
    // found nothing left to claim.
    int32_t RunJob(JobNode* node, uint64_t finishedVersion, int32_t decrement, bool run, bool oneIndex);
    int32_t RunRange(JobNode* node, int32_t decrement, bool run, bool oneIndex);
    // Counts finished jobs off the group and finishes it when they were the last; frees the node.
    int32_t FinishJobs(JobNode* node, JobGroup* group, JobFunc completion, void* completionUserData,
                       uint64_t finishedVersion, int32_t decrement, bool run);
    int32_t StartGroup(JobGroup* group, JobNode* first, uint64_t version, int32_t decrement, bool oneIndex);
    // bringInAnother: the caller comes from idle (see BringInAnotherWorker).
    bool RunReady(bool oneIndex, bool bringInAnother);
    bool StartPending(bool oneIndex, bool bringInAnother);
    JobGroup* CreateDependencyGroup(JobFunc completion, void* userData, const JobFence* fences, int32_t count);
    void EnqueueBatch(JobGroup* firstGroup, JobGroup* lastGroup);
    void ReleaseDependants(JobNode* chain);
    void RemoveHeldFlag(JobGroup* group);
    // loop: the jobs are a parallel loop's, which the workers spinning for the next loop take too.
    void WakeWorkers(int32_t jobCount, bool loop = false);
    // Called by a worker that has just taken work after being idle: wakes a sleeper when more work
    // is waiting and nobody is spinning, so wake-ups spread over the workers that need them.
    void BringInAnotherWorker();
    bool HasDependency(const JobFence& fence) const;
    bool HasWork() const;
    // Ready jobs and pending groups live in deques of their threads: each worker's, and those of each
    // other thread that schedules (by thread index, created on its first push). A thread pushes to
    // its own and, when it has nothing, steals batches from the others' (pending groups oldest
    // first, so they still start first in, first out). The per-worker stacks and pending queues take
    // what did not fit, comes from a thread without an index, or arrives as a batch.
    struct ThreadDeques;
    void PushReady(JobNode* first, JobNode* last);
    void PushToStacks(JobNode* first, JobNode* last);
    void PushPending(AtomicNode* groupNode);
    // patient: a worker's look, which leaves what a thread that is no worker has only just scheduled
    // to that thread for one more look (see StealFromOthers). Every other caller takes what it finds.
    JobNode* PopReady(bool patient = false);
    JobNode* PopStack(uint32_t slot);
    bool AnyReady() const;
    ThreadDeques* OwnDeques(bool create);
    void* StealFromOthers(ThreadDeques* own, bool pending, bool patient);
    void* StealFrom(WorkStealingDeque& victim, ThreadDeques* own, bool pending);
    bool AnyDequeWork(bool ready, bool pending) const;
    AtomicQueue* PendingQueueForPush() const;
    AtomicNode* DequeuePending(bool patient = false);
    bool AnyPending() const;
    int32_t CallerReadySlot(bool push) const;
    void AddOutstanding(int32_t delta);
    // A worker that found nothing looks again for some turns before it sleeps; true when it saw
    // work (or a quit request).
    bool SpinForWork(int32_t turns);
    bool SpinBeforeSleep(int32_t turns);
    bool SpinForNextLoop(int32_t turns);
    // A spinner's look at the deques: true when the oldest entry it saw last time is still waiting.
    bool DequeWorkWaited();
    bool AnyOutsideDeques() const;
    void SleepUntilWoken();

    AtomicStack* m_ReadyStacks;
    uint32_t m_ReadyStackCount;
    std::atomic<uint32_t> m_NextWorkerSlot{0};
    ThreadDeques* m_WorkerDeques;
    // By thread index; created on a thread's first push, freed at shutdown. The limit is one past
    // the highest index that has one.
    std::atomic<ThreadDeques*>* m_CallerDeques;
    std::atomic<int32_t> m_CallerDequeLimit;
    AtomicQueue** m_PendingQueues;
    JobGroup* m_DefaultGroup;
    uint32_t m_DefaultFenceVersion;
    JobFence m_DefaultFence;
    uint32_t m_WorkerCount;
    Thread* m_Workers;
    CappedSemaphore m_WakeUpSemaphore;
    // Jobs scheduled and not yet started, counted per thread without atomic read-modify-writes
    // (a thread's figure goes negative when it runs more than it scheduled); see AddOutstanding.
    struct alignas(64) OutstandingCount
    {
        std::atomic<int32_t> value;
    };
    OutstandingCount* m_OutstandingByThread;
    std::atomic<int32_t> m_OutstandingJobs;
    std::atomic<int32_t> m_ActiveWorkers;
    // Workers looking for work before they sleep, and workers asleep: a new job needs a wake-up only
    // when nobody is looking for it.
    alignas(64) std::atomic<int32_t> m_SpinningWorkers;
    // Spinners that stay the full time, and those that wait a short while for the next parallel loop
    // only (see SpinBeforeSleep); the latter are not in m_SpinningWorkers.
    std::atomic<int32_t> m_LongSpinners;
    std::atomic<int32_t> m_LoopSpinners;
    // Counts the parallel loops made so far, for the loop spinners.
    alignas(64) std::atomic<uint32_t> m_LoopsOpened;
    std::atomic<int32_t> m_SleepingWorkers;
    // Wake-ups signalled and not yet taken by a sleeper.
    std::atomic<int32_t> m_WakingWorkers;
    alignas(64) std::atomic<int32_t> m_QuitMode;
    [[maybe_unused]] const char* m_GroupName;
    [[maybe_unused]] const char* m_WorkerName;
};
