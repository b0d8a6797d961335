#include "Runtime/Jobs/JobQueue.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <sched.h>
#include "Runtime/Allocator/AllocatorThreadIndex.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobGroup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/BootConfigIntParameter.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Format.h"

using namespace JobGroupHeadOps;

namespace
{
AtomicStack* gJobNodeFreeList = nullptr;
AtomicStack* gGroupNodeFreeList = nullptr;

// Each thread keeps free job and group nodes of its own in front of the shared free lists, and
// threads trade them in magazines of kMagazineSize node pointers: a worker that has finished many
// jobs hands a full magazine over with one push, a thread that schedules many takes one with one pop.
// Handing over pointers in arrays rather than as linked chains lets the taker touch the (cold) nodes
// independently instead of one after another. Nodes and magazines stay the job system's until
// DestroyFreeLists.
constexpr int32_t kMagazineSize = 64;
constexpr int32_t kCachedNodes = 2 * kMagazineSize;
struct Magazine
{
    AtomicNode link;
    int32_t count;
    AtomicNode* nodes[kMagazineSize];
};
struct NodeCache
{
    AtomicNode* nodes[kCachedNodes];
    int32_t count;
};
struct alignas(64) ThreadNodeCaches
{
    NodeCache jobs;
    NodeCache groups;
};
ThreadNodeCaches* gNodeCaches = nullptr;
AtomicStack* gFullJobMagazines = nullptr;
AtomicStack* gFullGroupMagazines = nullptr;
AtomicStack* gEmptyMagazines = nullptr;

ThreadNodeCaches* CallerNodeCaches()
{
    const int index = AllocatorThreadIndex::Get();
    return index >= 0 && gNodeCaches != nullptr ? &gNodeCaches[index] : nullptr;
}

AtomicNode* TakeNode(NodeCache* cache, AtomicStack* fullMagazines, AtomicStack* shared)
{
    if (cache == nullptr)
        return shared->Pop();
    if (cache->count == 0)
    {
        Magazine* magazine = reinterpret_cast<Magazine*>(fullMagazines->Pop());
        if (magazine == nullptr)
            return shared->Pop();
        std::memcpy(cache->nodes, magazine->nodes, sizeof(AtomicNode*) * magazine->count);
        cache->count = magazine->count;
        gEmptyMagazines->Push(&magazine->link);
    }
    AtomicNode* node = cache->nodes[--cache->count];
    if (cache->count >= 4)
        __builtin_prefetch(cache->nodes[cache->count - 4], 1);
    return node;
}

void GiveNode(NodeCache* cache, AtomicStack* fullMagazines, AtomicStack* shared, AtomicNode* node)
{
    if (cache == nullptr)
    {
        shared->Push(node);
        return;
    }
    if (cache->count == kCachedNodes)
    {
        Magazine* magazine = reinterpret_cast<Magazine*>(gEmptyMagazines->Pop());
        if (magazine == nullptr)
            magazine = static_cast<Magazine*>(VZ_MALLOC_NULL(kMemThread, sizeof(Magazine)));
        if (magazine == nullptr)
        {
            shared->Push(node);
            return;
        }
        // The older half goes: the newer nodes are the ones still warm in this core's cache.
        magazine->count = kMagazineSize;
        std::memcpy(magazine->nodes, cache->nodes, sizeof(AtomicNode*) * kMagazineSize);
        std::memmove(cache->nodes, cache->nodes + kMagazineSize, sizeof(AtomicNode*) * (kCachedNodes - kMagazineSize));
        cache->count -= kMagazineSize;
        fullMagazines->Push(&magazine->link);
    }
    cache->nodes[cache->count++] = node;
}

JobNode* AllocateJobNode()
{
    ThreadNodeCaches* caches = CallerNodeCaches();
    if (AtomicNode* recycled = TakeNode(caches != nullptr ? &caches->jobs : nullptr, gFullJobMagazines, gJobNodeFreeList))
        return JobNode::FromAtomicNode(recycled);
    return static_cast<JobNode*>(VZ_MALLOC_ALIGNED(kMemThread, sizeof(JobNode), 16));
}

void FreeJobNode(JobNode* node)
{
    ThreadNodeCaches* caches = CallerNodeCaches();
    GiveNode(caches != nullptr ? &caches->jobs : nullptr, gFullJobMagazines, gJobNodeFreeList, node->AsAtomicNode());
}

AtomicNode* PopGroupNode()
{
    ThreadNodeCaches* caches = CallerNodeCaches();
    AtomicNode* node = TakeNode(caches != nullptr ? &caches->groups : nullptr, gFullGroupMagazines, gGroupNodeFreeList);
    // The group of a node taken soon is fetched ahead too; that node was fetched ahead already.
    if (caches != nullptr && caches->groups.count >= 2)
    {
        const char* group = reinterpret_cast<const char*>(GroupOfGroupNode(caches->groups.nodes[caches->groups.count - 2]));
        __builtin_prefetch(group, 1);
        __builtin_prefetch(group + 64, 1);
    }
    return node;
}

void PushGroupNode(AtomicNode* node)
{
    ThreadNodeCaches* caches = CallerNodeCaches();
    GiveNode(caches != nullptr ? &caches->groups : nullptr, gFullGroupMagazines, gGroupNodeFreeList, node);
}

void DrainMagazines(AtomicStack* magazines, AtomicStack* target)
{
    while (Magazine* magazine = reinterpret_cast<Magazine*>(magazines->Pop()))
    {
        for (int32_t i = 0; i < magazine->count; ++i)
            target->Push(magazine->nodes[i]);
        VZ_FREE(kMemThread, magazine);
    }
}

// The waiter semaphore of the calling thread; only the main thread ever blocks on it.
Semaphore& GetWaiterSemaphore()
{
    static thread_local Semaphore waiter;
    return waiter;
}

uint32_t LowVersion(const JobGroup* group)
{
    return static_cast<uint32_t>(LoadVersion(&group->head));
}

int32_t ScheduledJobCount(const JobGroup* group)
{
    return (group->count.load() & ~kJobGroupHeldFlag) - (group->completion != nullptr ? 1 : 0);
}

void LogResolveDependency(const char* message)
{
    DebugStringToFile(message, "", 0, kLogModeError);
}
} // namespace

void JobQueue::CreateFreeLists()
{
    if (gJobNodeFreeList == nullptr)
        gJobNodeFreeList = CreateAtomicStack();
    if (gGroupNodeFreeList == nullptr)
        gGroupNodeFreeList = CreateAtomicStack();
    if (gNodeCaches == nullptr)
    {
        gFullJobMagazines = CreateAtomicStack();
        gFullGroupMagazines = CreateAtomicStack();
        gEmptyMagazines = CreateAtomicStack();
        const size_t bytes = sizeof(ThreadNodeCaches) * AllocatorThreadIndex::kMaxThreads;
        gNodeCaches = static_cast<ThreadNodeCaches*>(VZ_MALLOC_ALIGNED(kMemThread, bytes, 64));
        if (gNodeCaches != nullptr)
            std::memset(static_cast<void*>(gNodeCaches), 0, bytes);
    }
}

void JobQueue::DestroyFreeLists()
{
    if (gNodeCaches != nullptr)
    {
        // No thread uses the job system any more: the cached nodes go back to the shared lists first.
        ThreadNodeCaches* caches = gNodeCaches;
        gNodeCaches = nullptr;
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
        {
            for (int32_t n = 0; n < caches[i].jobs.count; ++n)
                gJobNodeFreeList->Push(caches[i].jobs.nodes[n]);
            for (int32_t n = 0; n < caches[i].groups.count; ++n)
                gGroupNodeFreeList->Push(caches[i].groups.nodes[n]);
        }
        VZ_FREE(kMemThread, caches);
        DrainMagazines(gFullJobMagazines, gJobNodeFreeList);
        DrainMagazines(gFullGroupMagazines, gGroupNodeFreeList);
        while (AtomicNode* empty = gEmptyMagazines->Pop())
            VZ_FREE(kMemThread, empty);
        DestroyAtomicStack(gFullJobMagazines);
        DestroyAtomicStack(gFullGroupMagazines);
        DestroyAtomicStack(gEmptyMagazines);
        gFullJobMagazines = gFullGroupMagazines = gEmptyMagazines = nullptr;
    }
    if (gJobNodeFreeList != nullptr)
    {
        while (AtomicNode* node = gJobNodeFreeList->Pop())
            VZ_FREE(kMemThread, node);
        DestroyAtomicStack(gJobNodeFreeList);
        gJobNodeFreeList = nullptr;
    }
    if (gGroupNodeFreeList != nullptr)
    {
        while (AtomicNode* node = gGroupNodeFreeList->Pop())
        {
            JobGroup* group = GroupOfGroupNode(node);
            VZ_FREE(kMemTempJobAlloc, group->dependencyArray);
            group->~JobGroup();
            VZ_FREE(kMemThread, group);
            VZ_FREE(kMemThread, node);
        }
        DestroyAtomicStack(gGroupNodeFreeList);
        gGroupNodeFreeList = nullptr;
    }
}

JobQueue::JobQueue(uint32_t workerCount, uint64_t tempBlockSize, const char* groupName, const char* workerName)
    : m_ReadyStacks(nullptr), m_ReadyStackCount(0), m_PendingQueues(nullptr), m_DefaultGroup(nullptr), m_DefaultFenceVersion(0),
      m_WorkerCount(workerCount), m_Workers(nullptr), m_WakeUpSemaphore(static_cast<int32_t>(workerCount)),
      m_OutstandingByThread(nullptr), m_OutstandingJobs(0), m_ActiveWorkers(0), m_SpinningWorkers(0),
      m_SleepingWorkers(0), m_QuitMode(kQuitModeRunning), m_GroupName(groupName), m_WorkerName(workerName)
{
    const size_t countBytes = sizeof(OutstandingCount) * AllocatorThreadIndex::kMaxThreads;
    m_OutstandingByThread = static_cast<OutstandingCount*>(VZ_MALLOC_ALIGNED(kMemThread, countBytes, 64));
    if (m_OutstandingByThread != nullptr)
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
            new (&m_OutstandingByThread[i]) OutstandingCount{{0}};
    m_ReadyStackCount = workerCount > 0 ? workerCount : 1;
    m_ReadyStacks = static_cast<AtomicStack*>(
        VZ_MALLOC_ALIGNED(kMemThread, sizeof(AtomicStack) * m_ReadyStackCount, alignof(AtomicStack)));
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        new (&m_ReadyStacks[i]) AtomicStack();
    m_PendingQueues = static_cast<AtomicQueue**>(VZ_MALLOC(kMemThread, sizeof(AtomicQueue*) * m_ReadyStackCount));
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        m_PendingQueues[i] = CreateAtomicQueue(kMemThread);

    m_DefaultGroup = AllocateJobGroup(0, JobFence());
    m_DefaultFenceVersion = LowVersion(m_DefaultGroup) + 2;
    m_DefaultFence.group = m_DefaultGroup;
    m_DefaultFence.version = m_DefaultFenceVersion;

    m_Workers = new Thread[workerCount];
    for (uint32_t i = 0; i < workerCount; ++i)
    {
        char index[16];
        std::snprintf(index, sizeof(index), "%u", i);
        const core::string name = FormatWithArgs("{0}.{1} {2}", groupName, workerName, index);
        m_Workers[i].SetName(name.c_str());
        m_Workers[i].SetTempAllocatorSize(tempBlockSize);
        m_Workers[i].Run(&JobQueue::WorkerLoop, this, 0, -1);
    }
}

JobQueue::~JobQueue()
{
    Shutdown(kQuitModeImmediately);
    VZ_FREE(kMemThread, m_OutstandingByThread);
}

void JobQueue::AddOutstanding(int32_t delta)
{
    const int index = m_OutstandingByThread != nullptr ? AllocatorThreadIndex::Get() : -1;
    if (index < 0)
    {
        m_OutstandingJobs.fetch_add(delta, std::memory_order_relaxed);
        return;
    }
    std::atomic<int32_t>& count = m_OutstandingByThread[index].value;
    count.store(count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

int32_t JobQueue::GetOutstandingJobCount() const
{
    int32_t total = m_OutstandingJobs.load(std::memory_order_relaxed);
    if (m_OutstandingByThread != nullptr)
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
            total += m_OutstandingByThread[i].value.load(std::memory_order_relaxed);
    return total;
}

void JobQueue::Shutdown(int32_t mode)
{
    int32_t running = kQuitModeRunning;
    if (!m_QuitMode.compare_exchange_strong(running, mode))
        return;
    m_WakeUpSemaphore.Signal(static_cast<int32_t>(m_WorkerCount));
    for (uint32_t i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].WaitForExit(true);
    delete[] m_Workers;
    m_Workers = nullptr;

    // An entry nobody dequeued still holds its group, and the queue may free only its dummy: a group
    // started elsewhere (by a waiter or a dependant) would otherwise never be recycled.
    while (AtomicNode* groupNode = DequeuePending())
    {
        JobGroup* group = GroupOfGroupNode(groupNode);
        group->groupNode = groupNode;
        RemoveHeldFlag(group);
    }
    // Jobs nobody ran: their groups finish (dependants land here too and are dropped in turn).
    while (JobNode* node = PopReady())
        ExecuteJob(node, LoadVersion(&node->group->head) + 1, 1, false);

    ReleaseJobGroup(m_DefaultGroup);
    m_DefaultGroup = nullptr;
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        DestroyAtomicQueue(m_PendingQueues[i], kMemThread);
    VZ_FREE(kMemThread, m_PendingQueues);
    m_PendingQueues = nullptr;
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        m_ReadyStacks[i].~AtomicStack();
    VZ_FREE(kMemThread, m_ReadyStacks);
    m_ReadyStacks = nullptr;
}

void JobQueue::SetWorkerPriority(int priority)
{
    if (m_Workers == nullptr)
        return;
    for (uint32_t i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].SetPriority(priority);
}

namespace
{
// One idle turn of a worker: this many looks at the queues with processor pauses between them (some
// microseconds in all), then a yield to the OS. The boot option counts turns, as it counted
// zero-length sleeps before.
constexpr int32_t kPollsPerIdleTurn = 64;
constexpr int32_t kMaxSpinningWorkers = 2;
// How long a thread waiting for a fence looks for work and for the fence before it blocks: pauses
// first, then yields to the OS.
constexpr int32_t kWaitPausePolls = 256;
constexpr int32_t kWaitPolls = 1024;
} // namespace

bool JobQueue::HasWork() const
{
    return AnyReady() || AnyPending();
}

namespace
{
// The queue and slot of a worker thread; null on every other thread.
thread_local const JobQueue* t_WorkerQueue = nullptr;
thread_local int32_t t_WorkerSlot = 0;
// Where a thread that is no worker pushes or looks next.
thread_local uint32_t t_ReadyCursor = 0;
} // namespace

int32_t JobQueue::CallerReadySlot(bool push) const
{
    if (t_WorkerQueue == this)
        return t_WorkerSlot;
    // Look first where this thread pushed last: a thread that waits often runs its own job.
    return static_cast<int32_t>((push ? ++t_ReadyCursor : t_ReadyCursor) % m_ReadyStackCount);
}

void JobQueue::PushReady(JobNode* first, JobNode* last)
{
    const uint32_t stacks = m_ReadyStackCount;
    const uint32_t start = static_cast<uint32_t>(CallerReadySlot(true));
    if (stacks == 1 || first == last)
    {
        m_ReadyStacks[start].PushAll(first->AsAtomicNode(), last->AsAtomicNode());
        return;
    }
    uint32_t count = 1;
    for (JobNode* node = first; node != last; node = node->Next())
        ++count;
    const uint32_t slices = count < stacks ? count : stacks;
    const uint32_t perSlice = (count + slices - 1) / slices;
    JobNode* sliceFirst = first;
    for (uint32_t slice = 0; sliceFirst != nullptr; ++slice)
    {
        JobNode* sliceLast = sliceFirst;
        for (uint32_t i = 1; i < perSlice && sliceLast != last; ++i)
            sliceLast = sliceLast->Next();
        JobNode* const next = sliceLast == last ? nullptr : sliceLast->Next();
        m_ReadyStacks[(start + slice) % stacks].PushAll(sliceFirst->AsAtomicNode(), sliceLast->AsAtomicNode());
        sliceFirst = next;
    }
}

JobNode* JobQueue::PopReady()
{
    const uint32_t stacks = m_ReadyStackCount;
    const uint32_t start = static_cast<uint32_t>(CallerReadySlot(false));
    for (uint32_t i = 0; i < stacks; ++i)
    {
        AtomicStack& stack = m_ReadyStacks[(start + i) % stacks];
        if (stack.IsEmpty())
            continue;
        if (AtomicNode* node = stack.Pop())
            return JobNode::FromAtomicNode(node);
    }
    return nullptr;
}

AtomicQueue* JobQueue::PendingQueueForPush() const
{
    return m_PendingQueues[CallerReadySlot(true)];
}

AtomicNode* JobQueue::DequeuePending()
{
    const uint32_t queues = m_ReadyStackCount;
    const uint32_t start = static_cast<uint32_t>(CallerReadySlot(false));
    for (uint32_t i = 0; i < queues; ++i)
    {
        AtomicQueue* queue = m_PendingQueues[(start + i) % queues];
        if (queue->IsEmpty())
            continue;
        if (AtomicNode* node = queue->Dequeue())
            return node;
    }
    return nullptr;
}

bool JobQueue::AnyPending() const
{
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        if (!m_PendingQueues[i]->IsEmpty())
            return true;
    return false;
}

bool JobQueue::AnyReady() const
{
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        if (!m_ReadyStacks[i].IsEmpty())
            return true;
    return false;
}

bool JobQueue::SpinForWork(int32_t turns)
{
    m_SpinningWorkers.fetch_add(1);
    bool found = false;
    for (int32_t turn = 0; turn < turns && !found; ++turn)
    {
        // After the first turn, give the processor up between looks: when there are more runnable
        // threads than cores, a spinner must not keep the thread that makes its work off the core.
        if (turn > 0)
            sched_yield();
        for (int32_t i = 0; i < kPollsPerIdleTurn && !found; ++i)
        {
            // A few pauses between looks: spinners re-reading the queue heads all the time would
            // slow down every thread that pushes or pops there.
            for (int k = 0; k < 8; ++k)
                CpuYield();
            found = HasWork() || m_QuitMode.load(std::memory_order_relaxed) != kQuitModeRunning;
        }
    }
    m_SpinningWorkers.fetch_sub(1);
    return found;
}

void JobQueue::SleepUntilWoken()
{
    // Counted as asleep before the last look: a scheduler that then misses this worker's count has
    // made its work visible to that look (both sides use full barriers).
    --m_ActiveWorkers;
    m_SleepingWorkers.fetch_add(1);
    if (!HasWork() && m_QuitMode.load() == kQuitModeRunning)
        m_WakeUpSemaphore.WaitForSignal();
    m_SleepingWorkers.fetch_sub(1);
    ++m_ActiveWorkers;
}

void* JobQueue::WorkerLoop(void* userData)
{
    JobQueue& queue = *static_cast<JobQueue*>(userData);
    static const BootConfigIntParameter maxIdleLoops(GetBootConfig(), "max-num-loops-no-job-before-going-idle", 10);
    const int32_t idleLimit = maxIdleLoops.Get();
    const int32_t spinTurns = idleLimit > 0 ? idleLimit : 0;

    t_WorkerQueue = &queue;
    t_WorkerSlot = static_cast<int32_t>(queue.m_NextWorkerSlot.fetch_add(1) % queue.m_ReadyStackCount);

    ++queue.m_ActiveWorkers;
    while (queue.m_QuitMode.load() != kQuitModeImmediately)
    {
        if (queue.ExecuteReadyJob() || queue.ExecutePendingGroup())
            continue;
        if (queue.m_QuitMode.load() == kQuitModeWhenIdle)
            break;
        // Spin with a processor pause rather than sleeping at once: work that follows soon (the
        // next job of a loop, the next frame's batch) starts without a wake-up round trip.
        // A few spinners pick new work up at once; more of them only fight over the same queue heads.
        if (spinTurns > 0 && queue.m_SpinningWorkers.load(std::memory_order_relaxed) < kMaxSpinningWorkers &&
            queue.SpinForWork(spinTurns))
        {
            // More may follow than this worker can run: bring a sleeper in while nobody else looks.
            if (queue.m_SpinningWorkers.load() == 0 && queue.m_SleepingWorkers.load() > 0)
                queue.m_WakeUpSemaphore.Signal(1);
            continue;
        }
        queue.SleepUntilWoken();
    }
    --queue.m_ActiveWorkers;
    t_WorkerQueue = nullptr;
    return nullptr;
}

void JobQueue::WakeWorkers(int32_t jobCount)
{
    // Workers that are spinning will find the new jobs themselves; only sleepers need the semaphore.
    // The jobs were published with a full-barrier swap before this look (see SleepUntilWoken).
    const int32_t sleeping = m_SleepingWorkers.load();
    if (sleeping <= 0)
        return;
    int32_t count = std::min(static_cast<int32_t>(m_WorkerCount), jobCount) - m_SpinningWorkers.load();
    count = std::min(count, sleeping);
    if (count > 0)
        m_WakeUpSemaphore.Signal(count);
}

bool JobQueue::HasDependency(const JobFence& fence) const
{
    return fence.group != nullptr && fence.group != m_DefaultGroup;
}

bool JobQueue::IsGroupDone(const JobGroup* group, uint32_t fenceVersion)
{
    if (group == nullptr)
        return true;
    const uint32_t version = LowVersion(group);
    return version != fenceVersion - 2 && version != fenceVersion - 1;
}

void JobQueue::SignalWaiter(void* userData)
{
    static_cast<Semaphore*>(userData)->Signal();
}

void JobQueue::NoOpJob(void*, unsigned) {}

bool JobQueue::ExecuteOneJob()
{
    return ExecuteReadyJob() || ExecutePendingGroup();
}

bool JobQueue::ExecuteReadyJob()
{
    JobNode* node = PopReady();
    if (node == nullptr)
        return false;
    ExecuteJob(node, LoadVersion(&node->group->head) + 1, 1);
    return true;
}

bool JobQueue::ExecutePendingGroup()
{
    AtomicNode* groupNode = DequeuePending();
    if (groupNode == nullptr)
        return false;
    // The queue hands back a different node carrying the payload: it becomes the group's own.
    JobGroup* group = GroupOfGroupNode(groupNode);
    group->groupNode = groupNode;

    const JobGroupHead head = Load(&group->head);
    if (head.first != nullptr && (head.version & 1) == 0)
        TryStartGroup(group, head.first, head.version, 1 + kJobGroupHeldFlag);
    else
        RemoveHeldFlag(group);
    return true;
}

int32_t JobQueue::ExecuteJob(JobNode* node, uint64_t finishedVersion, int32_t decrement, bool run)
{
    AddOutstanding(-1);
    JobGroup* group = node->group;
    const JobFunc completion = group->completion;
    void* const completionUserData = group->completionUserData;

    if (run)
    {
        const uint32_t flags = node->flagsAndIndex;
        const uint32_t index = flags & kJobIndexMask;
        const JobFence& dependency =
            (flags & kJobFlagDependencyFromArray) != 0 ? group->dependencyArray[index] : group->dependency;
        if (HasDependency(dependency))
            ResolveDependency(dependency);

        if ((flags & kJobFlagIndexed) != 0)
            JobFuncAsForEach(node->function)(node->userData, index);
        else
            node->function(node->userData);
    }

    // Unsigned: removing the held flag wraps on purpose.
    uint32_t left = static_cast<uint32_t>(group->count.fetch_sub(decrement)) - static_cast<uint32_t>(decrement);
    const uint32_t held = static_cast<uint32_t>(kJobGroupHeldFlag);
    if (completion != nullptr && (left & ~held) == 1)
    {
        if (run)
            completion(completionUserData);
        left = static_cast<uint32_t>(group->count.fetch_sub(1)) - 1;
    }
    else if ((left & ~held) != 0)
    {
        FreeJobNode(node);
        return 0;
    }

    ReleaseDependants(Exchange(&group->head, nullptr, finishedVersion));
    // A held group has finished but a pending entry still names it: its holder recycles it.
    if (left == 0)
        ReleaseJobGroup(group);
    FreeJobNode(node);
    return 1;
}

void JobQueue::ReleaseDependants(JobNode* chain)
{
    JobNode* runFirst = nullptr;
    JobNode* runLast = nullptr;
    int32_t runCount = 0;
    JobNode* waiterFirst = nullptr;
    JobNode* waiterLast = nullptr;
    for (JobNode* node = chain; node != nullptr;)
    {
        JobNode* const next = node->Next();
        if (node->function == &JobQueue::SignalWaiter)
        {
            node->SetNext(waiterFirst);
            if (waiterLast == nullptr)
                waiterLast = node;
            waiterFirst = node;
            SignalWaiter(node->userData);
        }
        else
        {
            node->SetNext(nullptr);
            if (runLast != nullptr)
                runLast->SetNext(node);
            else
                runFirst = node;
            runLast = node;
            ++runCount;
        }
        node = next;
    }
    if (runFirst != nullptr)
    {
        PushReady(runFirst, runLast);
        WakeWorkers(runCount);
    }
    if (waiterFirst != nullptr)
        gJobNodeFreeList->PushAll(waiterFirst->AsAtomicNode(), waiterLast->AsAtomicNode());
}

void JobQueue::RemoveHeldFlag(JobGroup* group)
{
    const uint32_t left =
        static_cast<uint32_t>(group->count.fetch_add(kJobGroupHeldFlag)) + static_cast<uint32_t>(kJobGroupHeldFlag);
    if (left != 0)
        return;
    // Last user: the finishing thread may still be between its count decrement and its head exchange.
    while ((LoadVersion(&group->head) & 1) != 0)
        CpuYield();
    ReleaseJobGroup(group);
}

JobGroup* JobQueue::AllocateJobGroup(int32_t jobCount, const JobFence& dependency)
{
    AtomicNode* groupNode = PopGroupNode();
    JobGroup* group;
    if (groupNode != nullptr)
    {
        group = GroupOfGroupNode(groupNode);
    }
    else
    {
        group = new (VZ_MALLOC_ALIGNED(kMemThread, sizeof(JobGroup), 16)) JobGroup();
        groupNode = static_cast<AtomicNode*>(VZ_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16));
        std::memset(groupNode, 0, sizeof(AtomicNode));
        groupNode->data[0] = group;
        group->head.first = nullptr;
        group->head.version = 0;
        group->groupNode = groupNode;
        group->dependencyArray = nullptr;
    }

    JobNode* first = nullptr;
    JobNode* last = nullptr;
    for (int32_t i = 0; i < jobCount; ++i)
    {
        JobNode* node = AllocateJobNode();
        node->SetNext(nullptr);
        node->function = nullptr;
        node->userData = nullptr;
        node->flagsAndIndex = 0;
        node->group = group;
        if (last != nullptr)
            last->SetNext(node);
        else
            first = node;
        last = node;
    }

    group->count.store(jobCount);
    group->lastJobNode = last;
    group->completion = nullptr;
    group->completionUserData = nullptr;
    group->dependencyArray = nullptr;
    group->dependency = dependency;
    group->dependencyCount = 0;
    group->priority = 0;
    // A recycled group starts from the version it finished with, so old fences stay finished.
    Store(&group->head, first, LoadVersion(&group->head));
    return group;
}

void JobQueue::ReleaseJobGroup(JobGroup* group)
{
    if (group->dependencyArray != nullptr)
    {
        VZ_FREE(kMemTempJobAlloc, group->dependencyArray);
        group->dependencyArray = nullptr;
    }
    PushGroupNode(group->groupNode);
}

JobFence JobQueue::ScheduleGroup(JobGroup* group, int32_t priority)
{
    const JobGroupHead head = Load(&group->head);
    if (head.first == nullptr)
    {
        // Never published: recycle it here, or every empty for-each would lose a group.
        ReleaseJobGroup(group);
        return JobFence();
    }
    const uint64_t version = head.version;
    const int32_t jobCount = ScheduledJobCount(group);
    AddOutstanding(jobCount);
    group->priority = static_cast<uint8_t>(priority);

    if (priority == kPriorityReady)
    {
        Store(&group->head, nullptr, version + 1);
        if (HasDependency(group->dependency))
            LinkBehindDependency(group->dependency, head.first, group->lastJobNode);
        else
            PushReady(head.first, group->lastJobNode);
    }
    else
    {
        group->count.fetch_add(kJobGroupHeldFlag);
        PendingQueueForPush()->Enqueue(group->groupNode);
    }
    WakeWorkers(jobCount);

    JobFence fence;
    fence.group = group;
    fence.version = static_cast<uint32_t>(version + 2);
    return fence;
}

void JobQueue::ScheduleGroups(JobGroup* firstGroup, JobGroup* lastGroup)
{
    EnqueueBatch(firstGroup, lastGroup);
}

void JobQueue::EnqueueBatch(JobGroup* firstGroup, JobGroup* lastGroup)
{
    AtomicNode* const firstNode = firstGroup->groupNode;
    AtomicNode* const lastNode = lastGroup->groupNode;
    int32_t total = 0;
    for (AtomicNode* node = firstNode;; node = node->Next())
    {
        total += ScheduledJobCount(GroupOfGroupNode(node));
        if (node == lastNode)
            break;
    }
    // Counted as outstanding when they were collected (CreateBatchGroup): a group of the batch may
    // have been started by a thread waiting on it before the kick.
    PendingQueueForPush()->EnqueueAll(firstNode, lastNode);
    WakeWorkers(total);
}

JobFence JobQueue::ScheduleJob(JobFunc function, void* userData, const JobFence& dependency, int32_t priority)
{
    JobGroup* group = AllocateJobGroup(1, dependency);
    JobNode* node = group->lastJobNode;
    node->function = function;
    node->userData = userData;
    return ScheduleGroup(group, priority);
}

JobGroup* JobQueue::CreateForEachGroup(JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                                       const JobFence& dependency)
{
    JobGroup* group = AllocateJobGroup(count, dependency);
    uint32_t index = 0;
    for (JobNode* node = LoadFirst(&group->head); node != nullptr; node = node->Next(), ++index)
    {
        node->function = ForEachAsJobFunc(function);
        node->userData = userData;
        node->flagsAndIndex = index | kJobFlagIndexed;
    }
    group->completion = completion;
    group->completionUserData = userData;
    if (completion != nullptr)
        group->count.fetch_add(1);
    return group;
}

JobFence JobQueue::ScheduleJobForEach(JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                                      const JobFence& dependency, int32_t priority)
{
    return ScheduleGroup(CreateForEachGroup(function, userData, count, completion, dependency), priority);
}

JobGroup* JobQueue::CreateBatchGroup(JobFunc function, void* userData, const JobFence& dependency, JobGroup* previous)
{
    JobGroup* group = AllocateJobGroup(1, dependency);
    group->lastJobNode->function = function;
    group->lastJobNode->userData = userData;
    if (previous != nullptr)
        previous->groupNode->SetNext(group->groupNode);
    AddOutstanding(ScheduledJobCount(group));
    group->count.fetch_add(kJobGroupHeldFlag);
    return group;
}

JobGroup* JobQueue::CreateBatchForEachGroup(JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                                            const JobFence& dependency, JobGroup* previous)
{
    JobGroup* group = CreateForEachGroup(function, userData, count, completion, dependency);
    if (previous != nullptr)
        previous->groupNode->SetNext(group->groupNode);
    AddOutstanding(ScheduledJobCount(group));
    group->count.fetch_add(kJobGroupHeldFlag);
    return group;
}

JobGroup* JobQueue::CreateDependencyGroup(JobFunc completion, void* userData, const JobFence* fences, int32_t count)
{
    JobGroup* group = AllocateJobGroup(count, JobFence());
    group->dependencyArray = static_cast<JobFence*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(JobFence) * count));
    for (int32_t i = 0; i < count; ++i)
        new (&group->dependencyArray[i]) JobFence(fences[i]);
    group->dependencyCount = count;
    uint32_t index = 0;
    for (JobNode* node = LoadFirst(&group->head); node != nullptr; node = node->Next(), ++index)
    {
        node->function = ForEachAsJobFunc(&JobQueue::NoOpJob);
        node->userData = group;
        node->flagsAndIndex = index | kJobFlagIndexed | kJobFlagDependencyFromArray;
    }
    group->completion = completion;
    group->completionUserData = userData;
    if (completion != nullptr)
        group->count.fetch_add(1);
    return group;
}

JobFence JobQueue::CombineDependencies(JobFunc completion, void* userData, const JobFence* fences, int32_t count)
{
    // Nothing to wait for; a group without jobs would never finish.
    if (count <= 0)
        return JobFence();
    JobGroup* group = CreateDependencyGroup(completion, userData, fences, count);
    const JobGroupHead head = Load(&group->head);
    AddOutstanding(count);
    Store(&group->head, nullptr, head.version + 1);

    JobNode* node = head.first;
    for (int32_t i = 0; i < count; ++i)
    {
        JobNode* const next = node->Next();
        node->SetNext(nullptr);
        if (HasDependency(fences[i]))
            LinkBehindDependency(fences[i], node, node);
        else
            PushReady(node, node);
        node = next;
    }
    WakeWorkers(count);

    JobFence fence;
    fence.group = group;
    fence.version = static_cast<uint32_t>(head.version + 2);
    return fence;
}

void JobQueue::LinkBehindDependency(const JobFence& dependency, JobNode* first, JobNode* last)
{
    JobFence fence = dependency;
    for (;;)
    {
        if (!HasDependency(fence))
        {
            PushReady(first, last);
            return;
        }
        JobGroup* const target = fence.group;
        const JobGroupHead head = Load(&target->head);
        const uint32_t version = static_cast<uint32_t>(head.version);
        if (version == fence.version - 2)
        {
            JobNode* const taken = Take(&target->head, head.first, head.version);
            if (taken != nullptr)
            {
                // Our jobs wait on the dependency; its own jobs go on behind its dependency, so a chain
                // of groups nobody has started yet starts with the innermost one.
                if (!PushIfVersion(&target->head, first, last, head.version + 1))
                    PushReady(first, last);
                first = taken;
                last = target->lastJobNode;
                fence = target->dependency;
                continue;
            }
            if (!PushIfVersion(&target->head, first, last, head.version + 1))
                PushReady(first, last);
            return;
        }
        if (version == fence.version - 1)
        {
            if (!PushIfVersion(&target->head, first, last, head.version))
                PushReady(first, last);
            return;
        }
        PushReady(first, last);
        return;
    }
}

int32_t JobQueue::TryStartGroup(JobGroup* group, JobNode* first, uint64_t version, int32_t decrement)
{
    JobNode* const taken = Take(&group->head, first, version);
    if (taken != nullptr)
    {
        if (!HasDependency(group->dependency))
        {
            JobNode* const rest = taken->Next();
            if (rest != nullptr)
                PushReady(rest, group->lastJobNode);
            return ExecuteJob(taken, version + 2, decrement) == 1 ? 1 : -1;
        }
        LinkBehindDependency(group->dependency, taken, group->lastJobNode);
    }
    if ((decrement & kJobGroupHeldFlag) != 0)
        RemoveHeldFlag(group);
    return 0;
}

void JobQueue::WaitForJobGroup(JobGroup* group, uint32_t fenceVersion)
{
    if (group == nullptr)
        return;
    const JobGroupHead head = Load(&group->head);
    if (static_cast<uint32_t>(head.version) == fenceVersion - 2 &&
        TryStartGroup(group, head.first, head.version, 1) == 1)
        return;

    const bool mainThread = CurrentThreadIsMainThread();
    int32_t polls = 0;
    while (LowVersion(group) == fenceVersion - 1)
    {
        if (JobNode* node = PopReady())
        {
            polls = 0;
            JobGroup* const owner = node->group;
            if (ExecuteJob(node, LoadVersion(&owner->head) + 1, 1) == 1 && owner == group)
                return;
        }
        else if (mainThread && ++polls > kWaitPolls)
        {
            // Work that takes longer than a short spin: block until the group releases the waiter.
            polls = 0;
            Semaphore& waiter = GetWaiterSemaphore();
            if (AddWaiter(group, fenceVersion, &waiter))
                waiter.WaitForSignal();
        }
        else if (mainThread && polls > kWaitPausePolls)
        {
            sched_yield();
        }
        else
        {
            CpuYield();
        }
    }
}

bool JobQueue::AddWaiter(JobGroup* group, uint32_t fenceVersion, Semaphore* waiter)
{
    const uint64_t version = LoadVersion(&group->head);
    if (static_cast<uint32_t>(version) != fenceVersion - 1)
        return false;
    JobNode* node = AllocateJobNode();
    node->SetNext(nullptr);
    node->function = &JobQueue::SignalWaiter;
    node->userData = waiter;
    node->flagsAndIndex = 0;
    node->group = nullptr;
    if (PushIfVersion(&group->head, node, node, version))
        return true;
    FreeJobNode(node);
    return false;
}

void JobQueue::ResolveDependency(const JobFence& dependency)
{
    JobGroup* const group = dependency.group;
    const uint32_t fenceVersion = dependency.version;
    const JobGroupHead head = Load(&group->head);
    if (static_cast<uint32_t>(head.version) == fenceVersion - 2)
    {
        LogResolveDependency("JobQueue::ResolveDependency should no longer be used. (-2)");
        if (TryStartGroup(group, head.first, head.version, 1) == 1)
            return;
    }
    // Once per wait: logging on every turn would flood the log while the dependency runs.
    bool logged = false;
    while (LowVersion(group) == fenceVersion - 1)
    {
        if (!logged)
        {
            LogResolveDependency("JobQueue::ResolveDependency should no longer be used. (-1)");
            logged = true;
        }
        if (JobNode* node = PopReady())
        {
            JobGroup* const owner = node->group;
            if (ExecuteJob(node, LoadVersion(&owner->head) + 1, 1) == 1 && owner == group)
                return;
        }
        else
        {
            CpuYield();
        }
    }
}
