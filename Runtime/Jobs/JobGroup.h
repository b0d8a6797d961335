#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Threads/AtomicNode.h"

// Records shared by the job queue and the batch dispatcher; not for users of the job system.

struct JobGroup;

// Bits 0-28 of JobNode::flagsAndIndex hold the job index.
constexpr uint32_t kJobIndexMask = 0x1FFFFFFFu;
// The function takes (user data, index).
constexpr uint32_t kJobFlagIndexed = 1u << 29;
// One of a for-each group's few nodes: its taker claims indices from JobGroup::claim until none are
// left, rather than the group carrying a node per index. The index bits hold the loop's length.
constexpr uint32_t kJobFlagRange = 1u << 30;
// The dependency is entry `index` of the group's dependency array.
constexpr uint32_t kJobFlagDependencyFromArray = 1u << 31;

// Set in JobGroup::count while a pending-queue entry or a batch still names the group.
constexpr int32_t kJobGroupHeldFlag = INT32_MIN;

// A node keeps one function pointer; for-each jobs store theirs in it and flag it (kJobFlagIndexed).
// The detour through void (*)() is the sanctioned way to convert between function pointer types.
inline JobFunc ForEachAsJobFunc(JobForEachFunc function)
{
    return reinterpret_cast<JobFunc>(reinterpret_cast<void (*)()>(function));
}
inline JobForEachFunc JobFuncAsForEach(JobFunc function)
{
    return reinterpret_cast<JobForEachFunc>(reinterpret_cast<void (*)()>(function));
}

// One job, or a waiter when `group` is null. `next` is the first word so that the node can sit on
// an AtomicStack as it is; stale poppers of a free list may read it, hence the atomic accessors.
struct alignas(16) JobNode
{
    JobNode* next;
    JobFunc function;
    void* userData;
    uint32_t flagsAndIndex;
    // Range nodes: the claim tag of the group's use they belong to (see JobGroup::claim).
    uint32_t claimTag;
    JobGroup* group;

    JobNode* Next() const { return __atomic_load_n(&next, __ATOMIC_ACQUIRE); }
    void SetNext(JobNode* node) { __atomic_store_n(&next, node, __ATOMIC_RELEASE); }
    AtomicNode* AsAtomicNode() { return reinterpret_cast<AtomicNode*>(this); }
    static JobNode* FromAtomicNode(AtomicNode* node) { return reinterpret_cast<JobNode*>(node); }
};

// {first node, version}, only ever changed as one 16-byte unit.
//
// Why a push that keeps the version is ABA safe: nodes leave a head only by a take or a finish, and
// both move the version on, so an unchanged version means the chain was only ever added to.
//
// The version sits in the low word: fence tests read it alone, and a plain load at the address of the
// 16-byte swap is what ThreadSanitizer (and the memory model) can relate to that swap.
struct alignas(16) JobGroupHead
{
    uint64_t version;
    JobNode* first;
};
static_assert(sizeof(JobGroupHead) == 16, "the head is swapped as one 16-byte word");

namespace JobGroupHeadOps
{
typedef unsigned __int128 __attribute__((may_alias)) Word;

inline Word ToWord(JobNode* first, uint64_t version)
{
    JobGroupHead head;
    head.version = version;
    head.first = first;
    Word word;
    __builtin_memcpy(&word, &head, sizeof(word));
    return word;
}

inline uint64_t LoadVersion(const JobGroupHead* head)
{
    return __atomic_load_n(&head->version, __ATOMIC_ACQUIRE);
}

inline JobNode* LoadFirst(const JobGroupHead* head)
{
    return __atomic_load_n(&head->first, __ATOMIC_ACQUIRE);
}

// Version first, then the pointer. A torn pair never passes the swap that every user follows it
// with, because the version has moved on whenever the pointer was replaced under it.
inline JobGroupHead Load(const JobGroupHead* head)
{
    JobGroupHead result;
    result.version = LoadVersion(head);
    result.first = LoadFirst(head);
    return result;
}

// Full barrier; true when the head held {expectedFirst, expectedVersion}.
inline bool CompareAndSwap(JobGroupHead* head, JobNode* expectedFirst, uint64_t expectedVersion, JobNode* first,
                           uint64_t version)
{
    return __sync_bool_compare_and_swap(reinterpret_cast<Word*>(head), ToWord(expectedFirst, expectedVersion),
                                        ToWord(first, version));
}

// Answers the chain the head held.
inline JobNode* Exchange(JobGroupHead* head, JobNode* first, uint64_t version)
{
    for (;;)
    {
        const JobGroupHead present = Load(head);
        if (CompareAndSwap(head, present.first, present.version, first, version))
            return present.first;
    }
}

inline void Store(JobGroupHead* head, JobNode* first, uint64_t version)
{
    Exchange(head, first, version);
}

// For a group no other thread can swap yet (being built or scheduled): no fence may expect the head's
// present version, so every swap that old fences attempt fails whichever half it reads first. Plain
// stores let the writes to a cold group overlap instead of each waiting for a locked swap.
inline void StoreUnpublished(JobGroupHead* head, JobNode* first, uint64_t version)
{
    __atomic_store_n(&head->first, first, __ATOMIC_RELEASE);
    __atomic_store_n(&head->version, version, __ATOMIC_RELEASE);
}

// {first, v} -> {null, v + 1}; the taken chain, or null when the head had changed or held nothing.
inline JobNode* Take(JobGroupHead* head, JobNode* first, uint64_t version)
{
    if (first == nullptr)
        return nullptr;
    return CompareAndSwap(head, first, version, nullptr, version + 1) ? first : nullptr;
}

// Puts first..last in front of the present nodes while the version is `expectedVersion`; false once it
// is not, so nothing can land on a group that has already finished.
inline bool PushIfVersion(JobGroupHead* head, JobNode* first, JobNode* last, uint64_t expectedVersion)
{
    for (;;)
    {
        const JobGroupHead present = Load(head);
        if (present.version != expectedVersion)
            return false;
        last->SetNext(present.first);
        if (CompareAndSwap(head, present.first, present.version, first, present.version))
            return true;
    }
}
} // namespace JobGroupHeadOps

// A unit of scheduling; recycled through a free list and never freed while the job system lives, so
// a stale fence can always look at its version.
struct alignas(16) JobGroup
{
    JobGroupHead head;
    // Unfinished jobs, + 1 for a completion function, | kJobGroupHeldFlag while held.
    std::atomic<int32_t> count;
    JobNode* lastJobNode;
    JobFunc completion;
    void* completionUserData;
    AtomicNode* groupNode;
    JobFence* dependencyArray;
    JobFence dependency;
    int32_t dependencyCount;
    uint8_t priority;
    // For-each groups: {claim tag, next unclaimed index} as tag << 32 | index. The tag names this use
    // of the recycled record, so a range node left over from an earlier use claims nothing.
    std::atomic<uint64_t> claim;
};

inline JobGroup* GroupOfGroupNode(const AtomicNode* node)
{
    return static_cast<JobGroup*>(__atomic_load_n(&node->data[0], __ATOMIC_RELAXED));
}
