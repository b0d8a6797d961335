/*
 * Hands out one bit per system and gathers, for a set of those bits, the nodes whose change masks
 * carry them. Marked hierarchies are queued in a list, and each stores its own list position in
 * dispatchIndex, which makes queueing and removal constant-time. A collection splits that list
 * into blocks, lets one job per block clear the bits and report the nodes in batches, then packs
 * the hierarchies that still have other systems' changes back into a gapless list. The array and
 * yes/no queries are callbacks on top of that one pass, so they clear what they report too.
 */
#include "Runtime/Transform/TransformChangeDispatch.h"
#include <algorithm>
#include <atomic>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

TransformChangeDispatch* g_TransformChangeDispatch = nullptr;

namespace
{
// A reference to the global, not a second pointer: what the two functions below write is what
// GetTransformChangeDispatch returns.
TransformChangeDispatch*& s_Dispatch = g_TransformChangeDispatch;

void CreateDispatch(void*)
{
    // A repeated call keeps the existing dispatcher, and with it the registered systems and the
    // queued hierarchies.
    if (s_Dispatch == nullptr)
        s_Dispatch = VZ_NEW(TransformChangeDispatch, kMemDefault)();
}

void DestroyDispatch(void*)
{
    VZ_DELETE(s_Dispatch, kMemDefault);
    s_Dispatch = nullptr;
}

// Before the classes register: the Transform class registers its hasChanged system here.
StaticInitRegistration s_DispatchRegistration(&CreateDispatch, &DestroyDispatch, -2);

constexpr uint32_t kBatchSize = 32;

// How many hierarchies ahead of the one being read a pass prefetches.
constexpr uint64_t kPrefetchAhead = 16;

// The header's first line holds the collection's fields, the second the rest of what the callbacks read.
void PrefetchHierarchyHeader(const TransformHierarchy& h)
{
    __builtin_prefetch(&h);
    __builtin_prefetch(reinterpret_cast<const char*>(&h) + 64);
}

// The first node's change mask and chain link; the callbacks read the rest of the node.
void PrefetchFirstNode(const TransformHierarchy& h)
{
    // The second argument asks for the line with intent to write, since the collection clears bits
    // in this mask; the chain links are only read.
    __builtin_prefetch(h.systemChanged, 1);
    __builtin_prefetch(h.nextIndices);
}

// Shared by all blocks of one collection. The blocks only read it; each writes just its own run of
// the list and its own entry of keptCounts, so they need no lock between them.
struct CollectRequest
{
    uint64_t systemMask;
    TransformHierarchy** hierarchies;
    BlockRange* ranges;
    int32_t blockCount;
    void* userData;
    TransformChangedBlockCallback blockCallback;
    TransformChangedFinishCallback finishCallback;
    uint64_t hasChangedSystemMask;
    uint32_t* keptCounts;
};

struct CollectBlock
{
    CollectRequest* request;
    int32_t block;
};

// Collects one block and compacts it in place. Kept hierarchies are written back from the front of
// the block's range, and as kept never passes i, no entry is overwritten before it has been read.
// A hierarchy is listed once, so no other block touches its nodes.
void CollectBlockJob(void* userData)
{
    const CollectBlock& job = *static_cast<CollectBlock*>(userData);
    const CollectRequest& request = *job.request;
    // The hasChanged bit belongs to scripts; a collection never takes it.
    const uint64_t mask = request.systemMask & ~request.hasChangedSystemMask;
    const BlockRange& range = request.ranges[job.block];
    TransformHierarchy** list = request.hierarchies;

    // The batch lives on the job's stack and is carried from one hierarchy to the next, so a
    // single callback can receive nodes of several hierarchies.
    TransformAccess accesses[kBatchSize];
    uint64_t masks[kBatchSize];
    uint32_t batched = 0;
    uint64_t kept = range.startIndex;
    const uint64_t end = range.startIndex + range.rangeSize;
    for (uint64_t i = range.startIndex; i < end; ++i)
    {
        // Hierarchies are separate blocks: fetch a few ahead, their node arrays once the header is in.
        if (i + kPrefetchAhead < end)
            PrefetchHierarchyHeader(*list[i + kPrefetchAhead]);
        // Reading the array pointers needs the header, hence half the distance: the header of
        // entry 16 is requested at i = 0 and its node arrays at i = 8.
        if (i + kPrefetchAhead / 2 < end)
            PrefetchFirstNode(*list[i + kPrefetchAhead / 2]);
        TransformHierarchy& h = *list[i];
        // After whatever was writing the hierarchy; usually nothing is.
        if (!h.fence.IsEmpty())
            SyncFence(h.fence);
        // Read only after the fence, as a job still writing the hierarchy could add bits. From
        // here on pending holds the changes of every system except hasChanged.
        uint64_t pending = h.combinedSystemChanged & ~request.hasChangedSystemMask;
        if ((pending & mask) != 0)
        {
            // The chain starts at the root, node 0, and a negative link ends it. The walk is
            // skipped altogether when the combined mask shows none of the wanted bits.
            for (int32_t node = 0; node >= 0; node = h.nextIndices[node])
            {
                const uint64_t bits = h.systemChanged[node] & mask;
                if (bits == 0)
                    continue;
                // Only the collected bits go; bits of other systems on the same node wait for
                // their own collection.
                h.systemChanged[node] &= ~bits;
                accesses[batched] = TransformAccess{&h, static_cast<uint32_t>(node)};
                masks[batched] = bits;
                if (++batched == kBatchSize)
                {
                    request.blockCallback(request.userData, job.block, accesses, masks, batched);
                    batched = 0;
                }
            }
            pending &= ~mask;
            // The hasChanged bit stays so that the combined mask still covers every node's bits.
            h.combinedSystemChanged = pending | (h.combinedSystemChanged & request.hasChangedSystemMask);
        }
        // With bits 2 and 5 pending and a collection of bit 2, bit 5 remains and the hierarchy
        // stays listed. The value -2 marks it as listed without a position yet: it is not -1, so
        // QueueChangedHierarchy would not add it twice, and it is negative, so RemoveHierarchy
        // would not use it as an index.
        if (pending != 0)
        {
            h.dispatchIndex = -2;
            list[kept++] = &h;
        }
        else
        {
            h.dispatchIndex = -1;
        }
    }
    // Fewer than 32 entries can be left over after the last hierarchy.
    if (batched != 0)
        request.blockCallback(request.userData, job.block, accesses, masks, batched);
    request.keptCounts[job.block] = static_cast<uint32_t>(kept - range.startIndex);
}

struct ArrayOutput
{
    TransformAccess* accesses;
    uint64_t* masks;
    size_t capacity;
    std::atomic<size_t> count;
};

// Runs on several workers at once. The atomic add reserves a separate stretch of the output for
// each batch: batches of 32 and 5 get starts 0 and 32. The order of the batches in the output
// therefore depends on timing.
void CopyBatchToArrays(void* userData, int32_t, const TransformAccess* accesses, const uint64_t* masks, uint32_t count)
{
    ArrayOutput& output = *static_cast<ArrayOutput*>(userData);
    const size_t start = output.count.fetch_add(count, std::memory_order_relaxed);
    // The capacity counts whole hierarchies, so it always covers a batch.
    const size_t room = start < output.capacity ? std::min<size_t>(count, output.capacity - start) : 0;
    std::copy(accesses, accesses + room, output.accesses + start);
    if (output.masks != nullptr)
        std::copy(masks, masks + room, output.masks + start);
}

// Sizes the output for the worst case first, because the workers cannot grow an array they share,
// then trims it to the number of entries written. Nothing may mark further changes between the
// count and the collection, or the capacity could be too small.
size_t CollectIntoArrays(TransformChangeDispatch& dispatch, uint64_t systemMask,
                         dynamic_array<TransformAccess>& accesses, dynamic_array<uint64_t>* masks)
{
    const size_t capacity = dispatch.CountChangedCapacity(systemMask);
    accesses.resize_uninitialized(capacity);
    if (masks != nullptr)
        masks->resize_uninitialized(capacity);
    if (capacity == 0)
        return 0;
    ArrayOutput output{accesses.data(), masks != nullptr ? masks->data() : nullptr, capacity, {0}};
    dispatch.GetChangedTransforms(systemMask, &CopyBatchToArrays, &output, nullptr);
    const size_t count = std::min(output.count.load(), capacity);
    accesses.resize_uninitialized(count);
    if (masks != nullptr)
        masks->resize_uninitialized(count);
    return count;
}

// Counts batches, not transforms; a batch is never empty, so one is enough to prove a change.
void CountBatch(void* userData, int32_t, const TransformAccess*, const uint64_t*, uint32_t)
{
    static_cast<std::atomic<int32_t>*>(userData)->fetch_add(1, std::memory_order_relaxed);
}
} // namespace

TransformChangeDispatch::TransformChangeDispatch()
    : m_ChangedSystems(0), m_ChangedHierarchies(kMemDynamicArray), m_KindSystems{}, m_RegisteredSystems(0),
      m_HasChangedSystemMask(0)
{
}

TransformChangeDispatch::~TransformChangeDispatch() {}

int32_t TransformChangeDispatch::RegisterSystem(const char* name, uint32_t kinds)
{
    int32_t index = -1;
    for (int32_t i = 0; i < kMaxSystems; ++i)
    {
        if ((m_RegisteredSystems & (uint64_t(1) << i)) == 0)
        {
            index = i;
            break;
        }
    }
    if (index < 0)
    {
        ErrorString(
            FormatString("Only up to %d systems are supported in TransformChangeDispatch", kMaxSystems).c_str());
        return -1;
    }
    const uint64_t bit = uint64_t(1) << index;
    m_SystemNames[index].assign(name);
    m_RegisteredSystems |= bit;
    // Bit n of kinds selects m_KindSystems[n]. Kinds of 5, world T and world S, put the system's
    // bit into entries 0 and 2.
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        if ((kinds & (1u << kind)) != 0)
            m_KindSystems[kind] |= bit;
    }
    return index;
}

// Ignores an index out of range, such as the -1 of a failed registration, and sets the caller's
// variable to -1, so a second call with it does nothing. The index becomes free for the next
// RegisterSystem.
void TransformChangeDispatch::UnregisterSystem(int32_t& systemIndex)
{
    if (systemIndex < 0 || systemIndex >= kMaxSystems)
        return;
    const uint64_t keep = ~(uint64_t(1) << systemIndex);
    m_SystemNames[systemIndex].clear();
    m_RegisteredSystems &= keep;
    m_ChangedSystems &= keep;
    for (uint64_t& mask : m_KindSystems)
        mask &= keep;
    m_TypeInterest.RemoveSystems(keep);
    systemIndex = -1;
}

int32_t TransformChangeDispatch::RegisterSystemForType(const char* name, const Vuruz::Type* type, uint32_t kinds)
{
    const int32_t index = RegisterSystem(name, kinds);
    if (index < 0)
        return -1;
    m_TypeInterest.AddSystem(type, uint64_t(1) << index);
    return index;
}

uint64_t TransformChangeDispatch::GetTypeInterest(uint32_t runtimeTypeIndex)
{
    return m_TypeInterest.Get(runtimeTypeIndex);
}

// The combined mask has to gain the bits along with the node, because CountChangedCapacity skips a
// hierarchy whose combined interest lacks the system.
void TransformChangeDispatch::AddComponentInterest(TransformHierarchy& hierarchy, uint32_t node,
                                                   const Vuruz::Type* type)
{
    const uint64_t interest = m_TypeInterest.Get(type->GetRuntimeTypeIndex());
    if (interest == 0)
        return;
    hierarchy.systemInterested[node] |= interest;
    hierarchy.combinedSystemInterested |= interest;
}

// The bits cannot simply be cleared: another component on the same game object may keep the same
// system interested. The node's interest is worked out again from what is there, but only if some
// system filters on this type.
void TransformChangeDispatch::RemoveComponentInterest(TransformHierarchy& hierarchy, uint32_t node,
                                                      const Vuruz::Type* type)
{
    if (m_TypeInterest.Has(type->GetRuntimeTypeIndex()))
        RecomputeComponentInterest(hierarchy, node);
}

// Change bits outside the new interest are dropped, so a system is not told of a node it no longer
// follows. The combined mask only gains bits here, as other nodes may still need the old ones; it
// may cover more than the nodes do, never less.
void TransformChangeDispatch::RecomputeComponentInterest(TransformHierarchy& hierarchy, uint32_t node)
{
    const uint64_t interest = m_TypeInterest.Recompute(hierarchy.systemInterested[node], hierarchy.transforms[node]);
    hierarchy.systemInterested[node] = interest;
    hierarchy.systemChanged[node] &= interest;
    hierarchy.combinedSystemInterested |= interest;
}

uint64_t TransformChangeDispatch::GetSystemsOfKinds(uint32_t kinds) const
{
    uint64_t systems = 0;
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        if ((kinds & (1u << kind)) != 0)
            systems |= m_KindSystems[kind];
    }
    return systems;
}

// Stores the registered systems per kind in the hierarchy itself. The copy goes stale when systems
// register later, which is why SetSystemInterested renews it on each call.
void TransformChangeDispatch::CacheKindMasks(TransformHierarchy& hierarchy) const
{
    hierarchy.selfLocalSystems = GetSystemsOfKinds(kTransformChangeSelfLocal);
    hierarchy.globalTSystems = GetSystemsOfKinds(kTransformChangeWorldT);
    hierarchy.globalRSystems = GetSystemsOfKinds(kTransformChangeWorldR);
    hierarchy.globalSSystems = GetSystemsOfKinds(kTransformChangeWorldS);
}

void TransformChangeDispatch::SetSystemInterested(TransformHierarchy& hierarchy, uint32_t node, int32_t system,
                                                  bool interested) const
{
    CacheKindMasks(hierarchy);
    const uint64_t bit = uint64_t(1) << system;
    if (interested)
    {
        hierarchy.systemInterested[node] |= bit;
        hierarchy.combinedSystemInterested |= bit;
    }
    else
    {
        // Losing interest also discards a change that was marked but not yet collected.
        hierarchy.systemChanged[node] &= ~bit;
        hierarchy.systemInterested[node] &= ~bit;
    }
}

bool TransformChangeDispatch::GetSystemInterested(const TransformHierarchy& hierarchy, uint32_t node,
                                                  int32_t system) const
{
    return (hierarchy.systemInterested[node] & (uint64_t(1) << system)) != 0;
}

void TransformChangeDispatch::QueueChangedHierarchy(TransformHierarchy& hierarchy)
{
    // Done even for a hierarchy that is already listed: another system may have been marked since,
    // and GetChangedTransforms returns early for systems missing from this mask.
    m_ChangedSystems |= hierarchy.combinedSystemChanged;
    // hasChanged alone is read straight from the node, so it never needs a collection pass.
    if (hierarchy.dispatchIndex == -1 && (hierarchy.combinedSystemChanged & ~m_HasChangedSystemMask) != 0)
    {
        hierarchy.dispatchIndex = static_cast<int32_t>(m_ChangedHierarchies.size());
        m_ChangedHierarchies.push_back(&hierarchy);
    }
}

// Fills the gap with the last entry, so order is not kept: removing A from A, B, C leaves C, B. If
// the hierarchy is itself the last entry, its index is first rewritten and then set to -1, so that
// final assignment must stay last.
void TransformChangeDispatch::RemoveHierarchy(TransformHierarchy& hierarchy)
{
    const int32_t index = hierarchy.dispatchIndex;
    if (index < 0 || static_cast<size_t>(index) >= m_ChangedHierarchies.size())
        return;
    TransformHierarchy* last = m_ChangedHierarchies.back();
    m_ChangedHierarchies[index] = last;
    last->dispatchIndex = index;
    m_ChangedHierarchies.pop_back();
    hierarchy.dispatchIndex = -1;
}

// Blocks until all jobs are done. The jobs hold a raw pointer into m_ChangedHierarchies, so the
// list must not grow or shrink until they have finished.
void TransformChangeDispatch::GetChangedTransforms(uint64_t systemMask, TransformChangedBlockCallback blockCallback,
                                                   void* userData, TransformChangedFinishCallback finishCallback)
{
    const int32_t listed = static_cast<int32_t>(m_ChangedHierarchies.size());
    // The finish callback runs here as well, so a caller can rely on it for every collection.
    if ((m_ChangedSystems & systemMask) == 0 || listed == 0)
    {
        if (finishCallback != nullptr)
            finishCallback(userData);
        return;
    }

    BlockRange ranges[kMaxJobsPerParallelLoop];
    const int32_t blockCount = ConfigureBlockRanges(ranges, listed, 1);

    // One temporary job allocation for the request and its per-block records.
    const size_t requestBytes = sizeof(CollectRequest) + blockCount * (sizeof(CollectBlock) + sizeof(BlockRange)) +
                                blockCount * sizeof(uint32_t);
    char* memory = static_cast<char*>(VZ_MALLOC(kMemTempJobAlloc, requestBytes));
    CollectRequest* request = reinterpret_cast<CollectRequest*>(memory);
    CollectBlock* blocks = reinterpret_cast<CollectBlock*>(memory + sizeof(CollectRequest));
    BlockRange* requestRanges = reinterpret_cast<BlockRange*>(blocks + blockCount);
    // The 4-byte counts come last in the allocation, which keeps the pointer-bearing records
    // before them aligned.
    uint32_t* keptCounts = reinterpret_cast<uint32_t*>(requestRanges + blockCount);
    std::copy(ranges, ranges + blockCount, requestRanges);
    *request =
        CollectRequest{systemMask,     m_ChangedHierarchies.data(), requestRanges, blockCount, userData, blockCallback,
                       finishCallback, m_HasChangedSystemMask,      keptCounts};

    JobFence blockFences[kMaxJobsPerParallelLoop];
    m_ChangedSystems &= ~systemMask;
    if (JobQueueIsCreated())
    {
        // Each block waits for its own hierarchies' fences as it reaches them (CollectBlockJob): a
        // pass over every listed hierarchy here would only delay the start of all blocks.
        JobBatchDispatcher dispatcher;
        for (int32_t b = 0; b < blockCount; ++b)
        {
            blocks[b] = CollectBlock{request, b};
            dispatcher.ScheduleJob(blockFences[b], &CollectBlockJob, &blocks[b], JobFence());
        }
        dispatcher.KickJobs();
        // One block at a time from the back: this thread runs the blocks no worker has started yet.
        for (int32_t b = blockCount - 1; b >= 0; --b)
            SyncFence(blockFences[b]);
    }
    else
    {
        for (int32_t b = 0; b < blockCount; ++b)
        {
            blocks[b] = CollectBlock{request, b};
            CollectBlockJob(&blocks[b]);
        }
    }

    // Close the holes between the kept runs by moving kept hierarchies down from the later blocks.
    for (int32_t b = 0; b < blockCount; ++b)
        ranges[b].rangeSize = keptCounts[b];
    // Say two blocks cover 0-4 and 5-9 and keep 2 and 4 entries. Positions 2 to 4 are then free,
    // three entries of the second block move into them, and the list ends at 6. A negative result
    // means the later blocks have nothing left to give.
    for (int32_t b = 0; b + 1 < blockCount; ++b)
    {
        while (ranges[b].startIndex + ranges[b].rangeSize < ranges[b + 1].startIndex)
        {
            const int32_t from = PopLastBlockRangeElement(ranges, blockCount, b);
            if (from < 0)
                break;
            m_ChangedHierarchies[ranges[b].startIndex + ranges[b].rangeSize] = m_ChangedHierarchies[from];
            ++ranges[b].rangeSize;
        }
    }
    const int32_t keptTotal = GetCompactedBlockRangeEnd(ranges, blockCount);
    m_ChangedHierarchies.resize_uninitialized(keptTotal);
    // Replaces the temporary -2 and the outdated positions of moved entries. It comes before the
    // finish callback, which thus finds a consistent list.
    for (int32_t i = 0; i < keptTotal; ++i)
        m_ChangedHierarchies[i]->dispatchIndex = i;

    if (finishCallback != nullptr)
        finishCallback(userData);
    VZ_FREE(kMemTempJobAlloc, memory);
}

// Adds up whole hierarchies, so one changed node in a hierarchy of 100 counts as 100. The interest
// test comes first because it avoids waiting on the fence of a hierarchy the systems do not
// follow.
size_t TransformChangeDispatch::CountChangedCapacity(uint64_t systemMask)
{
    if ((m_ChangedSystems & systemMask) == 0)
        return 0;
    size_t capacity = 0;
    for (TransformHierarchy* h : m_ChangedHierarchies)
    {
        if ((h->combinedSystemInterested & systemMask) == 0)
            continue;
        SyncFence(h->fence);
        if ((h->combinedSystemChanged & systemMask) != 0)
            capacity += h->deepChildCount[0];
    }
    return capacity;
}

size_t TransformChangeDispatch::GetChangedTransformsAndMasks(uint64_t systemMask,
                                                             dynamic_array<TransformAccess>& accesses,
                                                             dynamic_array<uint64_t>& masks)
{
    return CollectIntoArrays(*this, systemMask, accesses, &masks);
}

// Asking consumes the changes: the bits are cleared, and a second call with no new change in
// between answers false.
bool TransformChangeDispatch::AnyTransformChanged(uint64_t systemMask)
{
    std::atomic<int32_t> batches{0};
    GetChangedTransforms(systemMask, &CountBatch, &batches, nullptr);
    return batches.load() != 0;
}

// The dispatcher must exist and the index must be a registered one; a -1 would make the shift
// invalid.
size_t ExpandBitsToArray(int32_t systemIndex, dynamic_array<TransformAccess>& output)
{
    return CollectIntoArrays(*GetTransformChangeDispatch(), uint64_t(1) << systemIndex, output, nullptr);
}
