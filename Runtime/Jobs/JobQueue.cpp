#include "Runtime/Jobs/JobQueue.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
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

JobNode* AllocateJobNode()
{
    if (AtomicNode* recycled = gJobNodeFreeList->Pop())
        return JobNode::FromAtomicNode(recycled);
    return static_cast<JobNode*>(VZ_MALLOC_ALIGNED(kMemThread, sizeof(JobNode), 16));
}

void FreeJobNode(JobNode* node)
{
    gJobNodeFreeList->Push(node->AsAtomicNode());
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
}

void JobQueue::DestroyFreeLists()
{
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
    : m_ReadyStack(nullptr), m_PendingQueue(nullptr), m_DefaultGroup(nullptr), m_DefaultFenceVersion(0),
      m_WorkerCount(workerCount), m_Workers(nullptr), m_WakeUpSemaphore(static_cast<int32_t>(workerCount)),
      m_OutstandingJobs(0), m_ActiveWorkers(0), m_QuitMode(kQuitModeRunning), m_GroupName(groupName),
      m_WorkerName(workerName)
{
    m_ReadyStack = CreateAtomicStack();
    m_PendingQueue = CreateAtomicQueue(kMemThread);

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
    while (AtomicNode* groupNode = m_PendingQueue->Dequeue())
    {
        JobGroup* group = GroupOfGroupNode(groupNode);
        group->groupNode = groupNode;
        RemoveHeldFlag(group);
    }
    // Jobs nobody ran: their groups finish (dependants land here too and are dropped in turn).
    while (JobNode* node = JobNode::FromAtomicNode(m_ReadyStack->Pop()))
        ExecuteJob(node, LoadVersion(&node->group->head) + 1, 1, false);

    ReleaseJobGroup(m_DefaultGroup);
    m_DefaultGroup = nullptr;
    DestroyAtomicQueue(m_PendingQueue, kMemThread);
    m_PendingQueue = nullptr;
    DestroyAtomicStack(m_ReadyStack);
    m_ReadyStack = nullptr;
}

void JobQueue::SetWorkerPriority(int priority)
{
    if (m_Workers == nullptr)
        return;
    for (uint32_t i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].SetPriority(priority);
}

void* JobQueue::WorkerLoop(void* userData)
{
    JobQueue& queue = *static_cast<JobQueue*>(userData);
    static const BootConfigIntParameter maxIdleLoops(GetBootConfig(), "max-num-loops-no-job-before-going-idle", 10);
    const int32_t idleLimit = maxIdleLoops.Get();

    ++queue.m_ActiveWorkers;
    int32_t idle = 0;
    while (queue.m_QuitMode.load() != kQuitModeImmediately)
    {
        if (queue.ExecuteReadyJob() || queue.ExecutePendingGroup())
        {
            idle = 0;
            continue;
        }
        if (queue.m_QuitMode.load() == kQuitModeWhenIdle)
            break;
        // Spinning pays only while there is at least one job per awake worker about to appear.
        if (idle != idleLimit && queue.m_OutstandingJobs.load() >= queue.m_ActiveWorkers.load())
        {
            Thread::Sleep(0.0);
            ++idle;
            continue;
        }
        --queue.m_ActiveWorkers;
        queue.m_WakeUpSemaphore.WaitForSignal();
        ++queue.m_ActiveWorkers;
        idle = 0;
    }
    --queue.m_ActiveWorkers;
    return nullptr;
}

void JobQueue::WakeWorkers(int32_t jobCount)
{
    const int32_t count = std::min(static_cast<int32_t>(m_WorkerCount), jobCount);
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
    JobNode* node = JobNode::FromAtomicNode(m_ReadyStack->Pop());
    if (node == nullptr)
        return false;
    ExecuteJob(node, LoadVersion(&node->group->head) + 1, 1);
    return true;
}

bool JobQueue::ExecutePendingGroup()
{
    AtomicNode* groupNode = m_PendingQueue->Dequeue();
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
    --m_OutstandingJobs;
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
        m_ReadyStack->PushAll(runFirst->AsAtomicNode(), runLast->AsAtomicNode());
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
    AtomicNode* groupNode = gGroupNodeFreeList->Pop();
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
    gGroupNodeFreeList->Push(group->groupNode);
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
    m_OutstandingJobs += jobCount;
    group->priority = static_cast<uint8_t>(priority);

    if (priority == kPriorityReady)
    {
        Store(&group->head, nullptr, version + 1);
        if (HasDependency(group->dependency))
            LinkBehindDependency(group->dependency, head.first, group->lastJobNode);
        else
            m_ReadyStack->PushAll(head.first->AsAtomicNode(), group->lastJobNode->AsAtomicNode());
    }
    else
    {
        group->count.fetch_add(kJobGroupHeldFlag);
        m_PendingQueue->Enqueue(group->groupNode);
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
    m_OutstandingJobs += total;
    m_PendingQueue->EnqueueAll(firstNode, lastNode);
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
    group->count.fetch_add(kJobGroupHeldFlag);
    return group;
}

JobGroup* JobQueue::CreateBatchForEachGroup(JobForEachFunc function, void* userData, int32_t count, JobFunc completion,
                                            const JobFence& dependency, JobGroup* previous)
{
    JobGroup* group = CreateForEachGroup(function, userData, count, completion, dependency);
    if (previous != nullptr)
        previous->groupNode->SetNext(group->groupNode);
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
    m_OutstandingJobs += count;
    Store(&group->head, nullptr, head.version + 1);

    JobNode* node = head.first;
    for (int32_t i = 0; i < count; ++i)
    {
        JobNode* const next = node->Next();
        node->SetNext(nullptr);
        if (HasDependency(fences[i]))
            LinkBehindDependency(fences[i], node, node);
        else
            m_ReadyStack->Push(node->AsAtomicNode());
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
            m_ReadyStack->PushAll(first->AsAtomicNode(), last->AsAtomicNode());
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
                    m_ReadyStack->PushAll(first->AsAtomicNode(), last->AsAtomicNode());
                first = taken;
                last = target->lastJobNode;
                fence = target->dependency;
                continue;
            }
            if (!PushIfVersion(&target->head, first, last, head.version + 1))
                m_ReadyStack->PushAll(first->AsAtomicNode(), last->AsAtomicNode());
            return;
        }
        if (version == fence.version - 1)
        {
            if (!PushIfVersion(&target->head, first, last, head.version))
                m_ReadyStack->PushAll(first->AsAtomicNode(), last->AsAtomicNode());
            return;
        }
        m_ReadyStack->PushAll(first->AsAtomicNode(), last->AsAtomicNode());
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
                m_ReadyStack->PushAll(rest->AsAtomicNode(), group->lastJobNode->AsAtomicNode());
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
    while (LowVersion(group) == fenceVersion - 1)
    {
        if (JobNode* node = JobNode::FromAtomicNode(m_ReadyStack->Pop()))
        {
            JobGroup* const owner = node->group;
            if (ExecuteJob(node, LoadVersion(&owner->head) + 1, 1) == 1 && owner == group)
                return;
        }
        else if (mainThread)
        {
            Semaphore& waiter = GetWaiterSemaphore();
            if (AddWaiter(group, fenceVersion, &waiter))
                waiter.WaitForSignal();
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
        if (JobNode* node = JobNode::FromAtomicNode(m_ReadyStack->Pop()))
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
