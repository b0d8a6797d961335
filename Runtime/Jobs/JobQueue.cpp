#include "Runtime/Jobs/JobQueue.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <sched.h>
#include "Runtime/Allocator/AllocatorThreadIndex.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobGroup.h"
#include "Runtime/Jobs/WorkStealingDeque.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/BootConfigIntParameter.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Format.h"

using namespace JobGroupHeadOps;

// A thread's ready jobs and pending groups.
struct JobQueue::ThreadDeques
{
    WorkStealingDeque ready;
    WorkStealingDeque pending;
};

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
// Groups and nodes start on a cache line: a record that straddles one more line costs one more miss
// each time another core hands it over.
constexpr size_t kRecordAlignment = 64;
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
    return static_cast<JobNode*>(VZ_MALLOC_ALIGNED(kMemThread, sizeof(JobNode), kRecordAlignment));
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

// The index half of JobGroup::claim.
constexpr uint64_t kClaimIndexMask = 0xFFFFFFFFu;

uint32_t LowVersion(const JobGroup* group)
{
    return static_cast<uint32_t>(LoadVersion(&group->head));
}

// Before a group is published its count is this thread's alone: no locked add, which would also wait
// for the stores to the (cold) group and nodes before it.
void AddToUnpublishedCount(JobGroup* group, int32_t delta)
{
    const uint32_t count = static_cast<uint32_t>(group->count.load(std::memory_order_relaxed));
    group->count.store(static_cast<int32_t>(count + static_cast<uint32_t>(delta)), std::memory_order_relaxed);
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
    : m_ReadyStacks(nullptr), m_ReadyStackCount(0), m_WorkerDeques(nullptr), m_CallerDeques(nullptr),
      m_CallerDequeLimit(0),
      m_PendingQueues(nullptr), m_DefaultGroup(nullptr), m_DefaultFenceVersion(0),
      m_WorkerCount(workerCount), m_Workers(nullptr), m_WakeUpSemaphore(static_cast<int32_t>(workerCount)),
      m_OutstandingByThread(nullptr), m_OutstandingJobs(0), m_ActiveWorkers(0), m_SpinningWorkers(0), m_LongSpinners(0), m_LoopSpinners(0),
      m_LoopsOpened(0),
      m_SleepingWorkers(0), m_WakingWorkers(0), m_QuitMode(kQuitModeRunning), m_GroupName(groupName), m_WorkerName(workerName)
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
    m_WorkerDeques = static_cast<ThreadDeques*>(
        VZ_MALLOC_ALIGNED(kMemThread, sizeof(ThreadDeques) * m_ReadyStackCount, alignof(ThreadDeques)));
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        new (&m_WorkerDeques[i]) ThreadDeques();
    m_CallerDeques = static_cast<std::atomic<ThreadDeques*>*>(
        VZ_MALLOC(kMemThread, sizeof(std::atomic<ThreadDeques*>) * AllocatorThreadIndex::kMaxThreads));
    if (m_CallerDeques != nullptr)
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
            new (&m_CallerDeques[i]) std::atomic<ThreadDeques*>(nullptr);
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
        // One nobody started still holds its jobs: they are dropped like the ready ones below, so the
        // group finishes and is recycled instead of keeping its count for ever.
        const JobGroupHead head = Load(&group->head);
        if (head.first != nullptr && (head.version & 1) == 0)
            for (JobNode* node = Take(&group->head, head.first, head.version); node != nullptr;)
            {
                JobNode* const next = node->Next();
                ExecuteJob(node, head.version + 2, 1, false);
                node = next;
            }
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
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        m_WorkerDeques[i].~ThreadDeques();
    VZ_FREE(kMemThread, m_WorkerDeques);
    m_WorkerDeques = nullptr;
    if (m_CallerDeques != nullptr)
    {
        for (int i = 0; i < AllocatorThreadIndex::kMaxThreads; ++i)
            VZ_DELETE(m_CallerDeques[i].load(), kMemThread);
        VZ_FREE(kMemThread, m_CallerDeques);
        m_CallerDeques = nullptr;
        m_CallerDequeLimit.store(0);
    }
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
constexpr int32_t kShortSpinTurns = 2;
constexpr int32_t kPausesBeforeLookingAgain = 16;
// A spinner's pauses between two looks at the queues: the first, and the most they grow to.
constexpr int32_t kFirstPollPauses = 8;
constexpr int32_t kLongestPollPauses = 64;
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
// The deque of another thread this thread last found work in, and the bottom it saw there; ready (0)
// and pending (1).
thread_local const WorkStealingDeque* t_SeenDeque[2] = {nullptr, nullptr};
thread_local int64_t t_SeenBottom[2] = {0, 0};

// True when `deque` holds an entry that was there already when this thread looked last; records this look.
bool WaitedSinceLastLook(const WorkStealingDeque* deque, int64_t top, int64_t bottom, bool pending)
{
    const bool waited = t_SeenDeque[pending] == deque && top < t_SeenBottom[pending];
    t_SeenDeque[pending] = deque;
    t_SeenBottom[pending] = bottom;
    return waited;
}
} // namespace

int32_t JobQueue::CallerReadySlot(bool push) const
{
    if (t_WorkerQueue == this)
        return t_WorkerSlot;
    // Look first where this thread pushed last: a thread that waits often runs its own job.
    return static_cast<int32_t>((push ? ++t_ReadyCursor : t_ReadyCursor) % m_ReadyStackCount);
}

JobQueue::ThreadDeques* JobQueue::OwnDeques(bool create)
{
    if (t_WorkerQueue == this)
        return &m_WorkerDeques[t_WorkerSlot];
    if (m_CallerDeques == nullptr)
        return nullptr;
    const int index = create ? AllocatorThreadIndex::Get() : AllocatorThreadIndex::Peek();
    if (index < 0)
        return nullptr;
    // Only the thread holding the index creates its deques, so there is no race to create them.
    ThreadDeques* deques = m_CallerDeques[index].load(std::memory_order_acquire);
    if (deques != nullptr || !create)
        return deques;
    void* memory = VZ_MALLOC_ALIGNED(kMemThread, sizeof(ThreadDeques), alignof(ThreadDeques));
    if (memory == nullptr)
        return nullptr;
    deques = new (memory) ThreadDeques();
    // Full barriers here as on every push: a sleeper that looks at the deques must not miss a new one.
    m_CallerDeques[index].store(deques);
    int32_t limit = m_CallerDequeLimit.load();
    while (limit < index + 1 && !m_CallerDequeLimit.compare_exchange_weak(limit, index + 1))
    {
    }
    return deques;
}

void JobQueue::PushReady(JobNode* first, JobNode* last)
{
    // Every thread keeps what it makes ready in its own deque: pushing there waits for no other core,
    // idle threads steal from it, and a thread that then waits runs its own jobs first.
    ThreadDeques* const deques = OwnDeques(true);
    if (deques == nullptr)
    {
        PushToStacks(first, last);
        return;
    }
    WorkStealingDeque& deque = deques->ready;
    bool loop = false;
    for (JobNode* node = first;;)
    {
        // Read before the push: a thief may run and recycle the node at once.
        JobNode* const next = node == last ? nullptr : node->Next();
        loop = loop || (node->flagsAndIndex & kJobFlagRange) != 0;
        if (!deque.Push(node))
        {
            PushToStacks(node, last);
            break;
        }
        if (next == nullptr)
            break;
        node = next;
    }
    deque.Publish();
    // A parallel loop others may join: the workers waiting for one come (SpinForNextLoop).
    if (loop)
        m_LoopsOpened.fetch_add(1);
}

void JobQueue::PushPending(AtomicNode* groupNode)
{
    if (ThreadDeques* deques = OwnDeques(true))
        if (deques->pending.Push(groupNode))
        {
            deques->pending.Publish();
            return;
        }
    PendingQueueForPush()->Enqueue(groupNode);
}

void JobQueue::PushToStacks(JobNode* first, JobNode* last)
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
    // As even as the count allows: a stack with one node more than another is one job more for
    // the worker whose stack it is, before anybody has to take from another's.
    const uint32_t slices = count < stacks ? count : stacks;
    const uint32_t perSlice = count / slices;
    const uint32_t longerSlices = count % slices;
    JobNode* sliceFirst = first;
    for (uint32_t slice = 0; sliceFirst != nullptr; ++slice)
    {
        const uint32_t length = perSlice + (slice < longerSlices ? 1 : 0);
        JobNode* sliceLast = sliceFirst;
        for (uint32_t i = 1; i < length && sliceLast != last; ++i)
            sliceLast = sliceLast->Next();
        JobNode* const next = sliceLast == last ? nullptr : sliceLast->Next();
        m_ReadyStacks[(start + slice) % stacks].PushAll(sliceFirst->AsAtomicNode(), sliceLast->AsAtomicNode());
        sliceFirst = next;
    }
}

JobNode* JobQueue::PopStack(uint32_t slot)
{
    AtomicStack& stack = m_ReadyStacks[slot];
    if (stack.IsEmpty())
        return nullptr;
    return JobNode::FromAtomicNode(stack.Pop());
}

void* JobQueue::StealFrom(WorkStealingDeque& victim, ThreadDeques* own, bool pending)
{
    void* items[WorkStealingDeque::kMaxSteal];
    // A lost race means somebody else took entries; the deque may hold more.
    while (!victim.IsEmpty())
    {
        const int32_t count = victim.Steal(items, own != nullptr ? WorkStealingDeque::kMaxSteal : 1);
        if (count == 0)
            continue;
        // The rest of a batch becomes this thread's own, for others to steal again.
        for (int32_t i = 1; i < count; ++i)
        {
            if (pending)
            {
                if (!own->pending.Push(items[i]))
                    PendingQueueForPush()->Enqueue(static_cast<AtomicNode*>(items[i]));
            }
            else if (!own->ready.Push(items[i]))
            {
                JobNode* const node = static_cast<JobNode*>(items[i]);
                PushToStacks(node, node);
            }
        }
        return items[0];
    }
    return nullptr;
}

void* JobQueue::StealFromOthers(ThreadDeques* own, bool pending, bool patient)
{
    // The deques of the threads that are no workers first: most work arrives there.
    if (m_CallerDeques != nullptr)
    {
        const int32_t limit = m_CallerDequeLimit.load();
        for (int32_t i = 0; i < limit; ++i)
        {
            ThreadDeques* deques = m_CallerDeques[i].load();
            if (deques == nullptr || deques == own)
                continue;
            WorkStealingDeque& victim = pending ? deques->pending : deques->ready;
            int64_t top = 0;
            int64_t bottom = 0;
            if (!victim.Positions(top, bottom))
                continue;
            // What such a thread has only just scheduled is left to it for one more look: it often
            // waits for that job next and runs it itself, cheaper than any hand-over. Only the first
            // deque with work is judged, the one the next look (and DequeWorkWaited) judges again;
            // the others are taken from at once, so no deque is passed over for good.
            if (patient)
            {
                patient = false;
                if (!WaitedSinceLastLook(&victim, top, bottom, pending))
                    continue;
            }
            if (void* item = StealFrom(victim, own, pending))
                return item;
        }
    }
    const uint32_t start = t_WorkerQueue == this ? static_cast<uint32_t>(t_WorkerSlot) : 0;
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
    {
        ThreadDeques* deques = &m_WorkerDeques[(start + i) % m_ReadyStackCount];
        if (deques != own)
            if (void* item = StealFrom(pending ? deques->pending : deques->ready, own, pending))
                return item;
    }
    return nullptr;
}

bool JobQueue::AnyDequeWork(bool ready, bool pending) const
{
    auto hasWork = [ready, pending](const ThreadDeques& deques)
    { return (ready && !deques.ready.IsEmpty()) || (pending && !deques.pending.IsEmpty()); };
    if (m_CallerDeques != nullptr)
    {
        const int32_t limit = m_CallerDequeLimit.load();
        for (int32_t i = 0; i < limit; ++i)
        {
            const ThreadDeques* deques = m_CallerDeques[i].load();
            if (deques != nullptr && hasWork(*deques))
                return true;
        }
    }
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        if (hasWork(m_WorkerDeques[i]))
            return true;
    return false;
}

JobNode* JobQueue::PopReady(bool patient)
{
    ThreadDeques* const own = OwnDeques(false);
    if (own != nullptr)
        if (void* item = own->ready.Pop())
            return static_cast<JobNode*>(item);
    if (void* item = StealFromOthers(own, false, patient))
        return static_cast<JobNode*>(item);
    // What did not fit in a deque, or came from a thread without one.
    const uint32_t stacks = m_ReadyStackCount;
    const uint32_t start = static_cast<uint32_t>(CallerReadySlot(false));
    for (uint32_t i = 0; i < stacks; ++i)
        if (JobNode* node = PopStack((start + i) % stacks))
            return node;
    return nullptr;
}

AtomicQueue* JobQueue::PendingQueueForPush() const
{
    return m_PendingQueues[CallerReadySlot(true)];
}

AtomicNode* JobQueue::DequeuePending(bool patient)
{
    // Pending groups start first in, first out: the owner takes from the old end of its own deque too.
    ThreadDeques* const own = OwnDeques(false);
    if (own != nullptr)
        while (!own->pending.IsEmpty())
        {
            void* item = nullptr;
            if (own->pending.Steal(&item, 1) == 1)
                return static_cast<AtomicNode*>(item);
        }
    if (void* item = StealFromOthers(own, true, patient))
        return static_cast<AtomicNode*>(item);
    // Batches (ScheduleGroups), and what did not fit in a deque.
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
    if (AnyDequeWork(false, true))
        return true;
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        if (!m_PendingQueues[i]->IsEmpty())
            return true;
    return false;
}

bool JobQueue::AnyReady() const
{
    if (AnyDequeWork(true, false))
        return true;
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        if (!m_ReadyStacks[i].IsEmpty())
            return true;
    return false;
}

bool JobQueue::DequeWorkWaited()
{
    // The same order as StealFromOthers, so that what is remembered here is what it finds.
    bool waited = false;
    for (int kind = 0; kind < 2; ++kind)
    {
        const bool pending = kind == 1;
        const WorkStealingDeque* found = nullptr;
        int64_t top = 0;
        int64_t bottom = 0;
        const int32_t limit = m_CallerDeques != nullptr ? m_CallerDequeLimit.load(std::memory_order_acquire) : 0;
        for (int32_t i = 0; i < limit && found == nullptr; ++i)
            if (const ThreadDeques* deques = m_CallerDeques[i].load(std::memory_order_acquire))
            {
                const WorkStealingDeque& deque = pending ? deques->pending : deques->ready;
                if (deque.Positions(top, bottom))
                    found = &deque;
            }
        for (uint32_t i = 0; i < m_ReadyStackCount && found == nullptr; ++i)
        {
            const WorkStealingDeque& deque = pending ? m_WorkerDeques[i].pending : m_WorkerDeques[i].ready;
            if (deque.Positions(top, bottom))
                found = &deque;
        }
        if (found != nullptr && WaitedSinceLastLook(found, top, bottom, pending))
            waited = true;
    }
    return waited;
}

bool JobQueue::AnyOutsideDeques() const
{
    for (uint32_t i = 0; i < m_ReadyStackCount; ++i)
        if (!m_ReadyStacks[i].IsEmpty() || !m_PendingQueues[i]->IsEmpty())
            return true;
    return false;
}

bool JobQueue::SpinBeforeSleep(int32_t turns)
{
    // A few workers spin the full time and pick any new work up at once. The others stay for a short
    // while for the next parallel loop only: a frame's loops follow each other closely and want every
    // worker, while more spinners on a stream of single jobs only get in the way of the thread that
    // schedules them.
    int32_t longSpinners = m_LongSpinners.load();
    while (longSpinners < kMaxSpinningWorkers)
        if (m_LongSpinners.compare_exchange_weak(longSpinners, longSpinners + 1))
        {
            const bool found = SpinForWork(turns);
            m_LongSpinners.fetch_sub(1);
            return found;
        }
    return SpinForNextLoop(std::min(turns, kShortSpinTurns));
}

bool JobQueue::SpinForNextLoop(int32_t turns)
{
    m_LoopSpinners.fetch_add(1);
    const uint32_t loops = m_LoopsOpened.load(std::memory_order_relaxed);
    bool found = false;
    for (int32_t turn = 0; turn < turns && !found; ++turn)
    {
        if (turn > 0)
            sched_yield();
        for (int32_t i = 0; i < kPollsPerIdleTurn && !found; ++i)
        {
            for (int k = 0; k < 8; ++k)
                CpuYield();
            found = m_LoopsOpened.load(std::memory_order_acquire) != loops ||
                    m_QuitMode.load(std::memory_order_relaxed) != kQuitModeRunning;
        }
    }
    m_LoopSpinners.fetch_sub(1);
    return found;
}

bool JobQueue::SpinForWork(int32_t turns)
{
    m_SpinningWorkers.fetch_add(1);
    bool found = false;
    // Work counts as found once it is still there at the next look: a thread that waits for a job it
    // has just scheduled runs it itself within that time, cheaper than handing it to a spinner.
    bool seenAny = false;
    for (int32_t turn = 0; turn < turns && !found; ++turn)
    {
        // After the first turn, give the processor up between looks: when there are more runnable
        // threads than cores, a spinner must not keep the thread that makes its work off the core.
        if (turn > 0)
            sched_yield();
        // The pauses between looks grow while nothing is found, the turn's length staying the
        // same: every look takes the lines of the deques it reads from their owners, so a
        // spinner next to a thread that runs its own jobs one after another costs that thread a
        // miss on each of its pushes and pops when it looks often.
        int32_t pauses = kFirstPollPauses;
        for (int32_t spent = 0; spent < kPollsPerIdleTurn * kFirstPollPauses && !found; spent += pauses)
        {
            for (int k = 0; k < pauses; ++k)
                CpuYield();
            pauses = std::min(pauses * 2, kLongestPollPauses);
            if (m_QuitMode.load(std::memory_order_relaxed) != kQuitModeRunning || DequeWorkWaited())
                found = true;
            const bool any = AnyOutsideDeques();
            found = found || (any && seenAny);
            seenAny = any;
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
    {
        m_WakeUpSemaphore.WaitForSignal();
        // This worker is no longer on its way. (Shutdown signals beyond the count.)
        int32_t waking = m_WakingWorkers.load();
        while (waking > 0 && !m_WakingWorkers.compare_exchange_weak(waking, waking - 1))
        {
        }
    }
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
    // Set while the worker comes from idle: its first job brings in another worker if more waits.
    bool fromIdle = false;
    bool lookedAgain = false;
    // A worker that has run nothing yet sleeps without spinning: tens of them start together, while the
    // program that made the queue is still starting up on the same processors.
    bool ranWork = false;
    while (queue.m_QuitMode.load() != kQuitModeImmediately)
    {
        if (queue.RunReady(false, fromIdle) || queue.StartPending(false, fromIdle))
        {
            fromIdle = false;
            lookedAgain = false;
            ranWork = true;
            continue;
        }
        const bool workLeft = queue.HasWork();
        if (queue.m_QuitMode.load() == kQuitModeWhenIdle && !workLeft)
            break;
        fromIdle = true;
        // Work that another thread has only just scheduled is left to it for one look (see
        // StealFromOthers): look once more after a short pause, then spin or sleep as usual.
        if (workLeft && !lookedAgain)
        {
            lookedAgain = true;
            for (int k = 0; k < kPausesBeforeLookingAgain; ++k)
                CpuYield();
            continue;
        }
        lookedAgain = false;
        // Spin with a processor pause rather than sleeping at once: work that follows soon (the
        // next job of a loop, the next frame's batch) starts without a wake-up round trip.
        if (spinTurns > 0 && ranWork && queue.SpinBeforeSleep(spinTurns))
            continue;
        queue.SleepUntilWoken();
    }
    --queue.m_ActiveWorkers;
    t_WorkerQueue = nullptr;
    return nullptr;
}

void JobQueue::WakeWorkers(int32_t jobCount, bool loop)
{
    if (jobCount <= 0)
        return;
    // The jobs were published with a full barrier before this look, as a sleeper counts itself
    // before its last look at the queues (SleepUntilWoken): one of the two sees the other.
    const int32_t sleeping = m_SleepingWorkers.load();
    if (sleeping <= 0)
        return;
    // Spinners find the jobs themselves, and a wake-up on its way stands for a worker too: a thread
    // that schedules one job after another wakes a sleeper only when nobody else will come. Workers
    // that go from idle to busy bring in more while work waits (BringInAnotherWorker).
    const int32_t spinning = m_SpinningWorkers.load() + (loop ? m_LoopSpinners.load() : 0);
    const int32_t wanted = std::min(std::min(static_cast<int32_t>(m_WorkerCount), jobCount), sleeping) - spinning;
    int32_t waking = m_WakingWorkers.load();
    while (wanted - waking > 0)
    {
        // Never more on their way than there are sleepers, so the semaphore's cap drops none of them
        // and the count stays exact.
        if (m_WakingWorkers.compare_exchange_weak(waking, wanted))
        {
            m_WakeUpSemaphore.Signal(wanted - waking);
            return;
        }
    }
}

void JobQueue::BringInAnotherWorker()
{
    if (m_SpinningWorkers.load() == 0 && m_WakingWorkers.load() == 0 && m_SleepingWorkers.load() > 0 && HasWork())
        WakeWorkers(1);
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
    return RunReady(true, false);
}

bool JobQueue::ExecutePendingGroup()
{
    return StartPending(true, false);
}

bool JobQueue::RunReady(bool oneIndex, bool bringInAnother)
{
    // A range node whose loop others have finished runs nothing: it does not count as a job run.
    while (JobNode* node = PopReady(!oneIndex))
    {
        if (bringInAnother)
        {
            BringInAnotherWorker();
            bringInAnother = false;
        }
        if (RunJob(node, LoadVersion(&node->group->head) + 1, 1, true, oneIndex) >= 0)
            return true;
    }
    return false;
}

bool JobQueue::StartPending(bool oneIndex, bool bringInAnother)
{
    AtomicNode* groupNode = DequeuePending(!oneIndex);
    if (groupNode == nullptr)
        return false;
    if (bringInAnother)
        BringInAnotherWorker();
    // The queue hands back a different node carrying the payload: it becomes the group's own.
    JobGroup* group = GroupOfGroupNode(groupNode);
    group->groupNode = groupNode;

    const JobGroupHead head = Load(&group->head);
    if (head.first != nullptr && (head.version & 1) == 0)
        StartGroup(group, head.first, head.version, 1 + kJobGroupHeldFlag, oneIndex);
    else
        RemoveHeldFlag(group);
    return true;
}

int32_t JobQueue::ExecuteJob(JobNode* node, uint64_t finishedVersion, int32_t decrement, bool run)
{
    return RunJob(node, finishedVersion, decrement, run, false) == 1 ? 1 : 0;
}

int32_t JobQueue::RunJob(JobNode* node, uint64_t finishedVersion, int32_t decrement, bool run, bool oneIndex)
{
    if ((node->flagsAndIndex & kJobFlagRange) != 0)
        return RunRange(node, decrement, run, oneIndex);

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
    return FinishJobs(node, group, completion, completionUserData, finishedVersion, decrement, run);
}

int32_t JobQueue::RunRange(JobNode* node, int32_t decrement, bool run, bool oneIndex)
{
    JobGroup* const group = node->group;
    const JobForEachFunc function = JobFuncAsForEach(node->function);
    void* const userData = node->userData;
    const uint32_t length = node->flagsAndIndex & kJobIndexMask;
    const uint64_t tag = static_cast<uint64_t>(node->claimTag) << 32;
    // Shares shrink with what is left, so the last claims are small and every thread finishes at
    // about the same time, while a loop of many short jobs costs few claims.
    const uint32_t shares = 2 * (m_ReadyStackCount + 1);
    uint32_t claimed = 0;
    JobFunc completion = nullptr;
    void* completionUserData = nullptr;
    uint64_t word = group->claim.load(std::memory_order_acquire);
    while ((word & ~kClaimIndexMask) == tag && static_cast<uint32_t>(word) < length)
    {
        const uint32_t first = static_cast<uint32_t>(word);
        const uint32_t left = length - first;
        const uint32_t chunk = oneIndex ? 1 : std::max(1u, left / shares);
        if (!group->claim.compare_exchange_weak(word, word + chunk, std::memory_order_acq_rel,
                                                std::memory_order_acquire))
            continue;
        if (claimed == 0)
        {
            // The group cannot finish while this thread holds claimed indices: its fields are stable.
            completion = group->completion;
            completionUserData = group->completionUserData;
            if (run && HasDependency(group->dependency))
                ResolveDependency(group->dependency);
        }
        AddOutstanding(-static_cast<int32_t>(chunk));
        claimed += chunk;
        if (oneIndex)
        {
            // The caller runs one job; the node goes back for the rest.
            if (chunk < left)
            {
                PushReady(node, node);
                WakeWorkers(1);
                node = nullptr;
            }
            if (run)
                function(userData, first);
            break;
        }
        if (run)
            for (uint32_t index = first; index < first + chunk; ++index)
                function(userData, index);
        word = group->claim.load(std::memory_order_acquire);
    }
    if (claimed == 0)
    {
        // Everything was claimed by others; only a held flag may still need letting go.
        if (node != nullptr)
            FreeJobNode(node);
        if ((decrement & kJobGroupHeldFlag) != 0)
            RemoveHeldFlag(group);
        return -1;
    }
    return FinishJobs(node, group, completion, completionUserData, LoadVersion(&group->head) + 1,
                      decrement - 1 + static_cast<int32_t>(claimed), run);
}

int32_t JobQueue::FinishJobs(JobNode* node, JobGroup* group, JobFunc completion, void* completionUserData,
                             uint64_t finishedVersion, int32_t decrement, bool run)
{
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
        if (node != nullptr)
            FreeJobNode(node);
        return 0;
    }

    ReleaseDependants(Exchange(&group->head, nullptr, finishedVersion));
    // A held group has finished but a pending entry still names it: its holder recycles it.
    if (left == 0)
        ReleaseJobGroup(group);
    if (node != nullptr)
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
        group = new (VZ_MALLOC_ALIGNED(kMemThread, sizeof(JobGroup), kRecordAlignment)) JobGroup();
        groupNode = static_cast<AtomicNode*>(VZ_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), kRecordAlignment));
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

    group->count.store(jobCount, std::memory_order_relaxed);
    group->lastJobNode = last;
    group->completion = nullptr;
    group->completionUserData = nullptr;
    group->dependencyArray = nullptr;
    group->dependency = dependency;
    group->dependencyCount = 0;
    group->priority = 0;
    // A recycled group starts from the version it finished with, so old fences stay finished.
    StoreUnpublished(&group->head, first, LoadVersion(&group->head));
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

    bool loop = false;
    if (priority == kPriorityReady)
    {
        StoreUnpublished(&group->head, nullptr, version + 1);
        if (HasDependency(group->dependency))
        {
            LinkBehindDependency(group->dependency, head.first, group->lastJobNode);
        }
        else
        {
            loop = (head.first->flagsAndIndex & kJobFlagRange) != 0;
            PushReady(head.first, group->lastJobNode);
        }
    }
    else
    {
        AddToUnpublishedCount(group, kJobGroupHeldFlag);
        PushPending(group->groupNode);
    }
    WakeWorkers(jobCount, loop);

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
    // One range node per thread that can help is enough: each claims indices until none are left.
    const int32_t threads = static_cast<int32_t>(m_ReadyStackCount) + 1;
    const bool ranged = count > 1;
    JobGroup* group = AllocateJobGroup(ranged ? std::min(count, threads) : count, dependency);
    const uint32_t tag = LowVersion(group);
    const uint32_t flags = ranged ? static_cast<uint32_t>(count) | kJobFlagIndexed | kJobFlagRange : kJobFlagIndexed;
    for (JobNode* node = LoadFirst(&group->head); node != nullptr; node = node->Next())
    {
        node->function = ForEachAsJobFunc(function);
        node->userData = userData;
        node->flagsAndIndex = flags;
        node->claimTag = tag;
    }
    if (ranged)
    {
        group->count.store(count, std::memory_order_relaxed);
        group->claim.store(static_cast<uint64_t>(tag) << 32, std::memory_order_relaxed);
    }
    group->completion = completion;
    group->completionUserData = userData;
    if (completion != nullptr)
        AddToUnpublishedCount(group, 1);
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
    AddToUnpublishedCount(group, kJobGroupHeldFlag);
    return group;
}

JobGroup* JobQueue::CreateBatchForEachGroup(JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                                            const JobFence& dependency, JobGroup* previous)
{
    JobGroup* group = CreateForEachGroup(function, userData, count, completion, dependency);
    if (previous != nullptr)
        previous->groupNode->SetNext(group->groupNode);
    AddOutstanding(ScheduledJobCount(group));
    AddToUnpublishedCount(group, kJobGroupHeldFlag);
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
        AddToUnpublishedCount(group, 1);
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
    StoreUnpublished(&group->head, nullptr, head.version + 1);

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
    return StartGroup(group, first, version, decrement, false);
}

int32_t JobQueue::StartGroup(JobGroup* group, JobNode* first, uint64_t version, int32_t decrement, bool oneIndex)
{
    JobNode* const taken = Take(&group->head, first, version);
    if (taken != nullptr)
    {
        if (!HasDependency(group->dependency))
        {
            JobNode* const rest = taken->Next();
            if (rest != nullptr)
                PushReady(rest, group->lastJobNode);
            return RunJob(taken, version + 2, decrement, true, oneIndex) == 1 ? 1 : -1;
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
