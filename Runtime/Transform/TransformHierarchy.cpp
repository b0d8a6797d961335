/*
 * Builds, edits, copies, marks and checks the node storage of a transform tree. One allocation
 * holds the struct and its parallel arrays, and slots move between a used chain and a free chain
 * that share nextIndices and prevIndices. To drop a subtree, UnlinkNodeRange cuts the run out,
 * AdjustDeepChildCount corrects the ancestors and FreeNodeRange returns the slots; to add one,
 * CopySubtreeIntoHierarchy fills free slots, then LinkNodeRange and AdjustDeepChildCount attach
 * them. Each call does just its own part, so the tree is consistent again after the last one.
 * parentIndices is read here but not written, so callers have to fill it.
 */
#include "Runtime/Transform/TransformHierarchy.h"
#include <atomic>
#include <cstddef>
#include "Runtime/Allocator/BatchAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformType.h"

namespace
{
// offset is the position of the array's pointer field inside TransformHierarchy. T has to match
// that field's element type by hand, because a byte offset gives the compiler nothing to check it
// against.
template <typename T> void AddArray(BatchAllocator& batch, size_t offset, uint32_t capacity)
{
    batch.AddAtOffset(offset, 0, capacity, sizeof(T), alignof(T));
}

// Overwrites the payload of slot to and leaves its chain links and parent index alone, so both
// copy functions can walk the destination chain while filling it. The Transform pointer is copied
// as it is and still names the source's object.
void CopyNode(const TransformHierarchy& source, int32_t from, TransformHierarchy& destination, int32_t to,
              uint64_t typeFilteredSystems, uint64_t extraChangedBits, uint32_t typeFilteredHierarchySystems,
              bool isClone)
{
    destination.localTransforms[to] = source.localTransforms[from];
    destination.transformType[to] = source.transformType[from];
    destination.deepChildCount[to] = source.deepChildCount[from];
    destination.transforms[to] = source.transforms[from];
    if (isClone)
    {
        // A clone keeps just the interest bits that come from component types. With interest 0110,
        // filter 0011, extra bits 0001 and source changed 0010, the clone gets interest 0010 and
        // changed 0010: the extra bit is dropped because the node has no interest in it.
        const uint64_t interest = source.systemInterested[from] & typeFilteredSystems;
        destination.systemInterested[to] = interest;
        destination.systemChanged[to] = interest & (extraChangedBits | source.systemChanged[from]);
        destination.hierarchySystemInterested[to] =
            source.hierarchySystemInterested[from] & typeFilteredHierarchySystems;
        // Reserved handles stay with the source node; -1 means the clone holds none. The non-clone
        // branch carries them over.
        destination.reservedHandles[to] = -1;
    }
    else
    {
        destination.systemInterested[to] = source.systemInterested[from];
        destination.systemChanged[to] = source.systemChanged[from];
        destination.hierarchySystemInterested[to] = source.hierarchySystemInterested[from];
        destination.reservedHandles[to] = source.reservedHandles[from];
    }
    // The combined masks are only ORed into, so they cover every copied node's bits but may also
    // hold bits that no node has now.
    destination.combinedSystemChanged |= destination.systemChanged[to];
    destination.combinedSystemInterested |= destination.systemInterested[to];
    ++destination.changeEpoch;
}
} // namespace

// Returns null when the block can't be allocated. Otherwise all slots are free and the per-node
// payload is still unset, so a slot must be filled before it is read.
TransformHierarchy* CreateTransformHierarchy(uint32_t capacity, MemLabelId label)
{
    TransformHierarchy* hierarchy = nullptr;
    BatchAllocator batch;
    batch.Add(reinterpret_cast<void**>(&hierarchy), -1, 1, sizeof(TransformHierarchy), alignof(TransformHierarchy));
    // What a change collection reads per node comes first: a small hierarchy then spans few lines.
    AddArray<uint64_t>(batch, offsetof(TransformHierarchy, systemChanged), capacity);
    AddArray<Transform*>(batch, offsetof(TransformHierarchy, transforms), capacity);
    AddArray<int32_t>(batch, offsetof(TransformHierarchy, nextIndices), capacity);
    AddArray<int32_t>(batch, offsetof(TransformHierarchy, parentIndices), capacity);
    AddArray<uint32_t>(batch, offsetof(TransformHierarchy, transformType), capacity);
    AddArray<TransformTRS>(batch, offsetof(TransformHierarchy, localTransforms), capacity);
    AddArray<uint32_t>(batch, offsetof(TransformHierarchy, deepChildCount), capacity);
    AddArray<int32_t>(batch, offsetof(TransformHierarchy, reservedHandles), capacity);
    AddArray<uint64_t>(batch, offsetof(TransformHierarchy, systemInterested), capacity);
    AddArray<uint32_t>(batch, offsetof(TransformHierarchy, hierarchySystemInterested), capacity);
    AddArray<int32_t>(batch, offsetof(TransformHierarchy, prevIndices), capacity);
    if (batch.Commit(label) == nullptr)
        return nullptr;

    hierarchy->fence.Clear();
    hierarchy->capacity = capacity;
    for (uint32_t i = 0; i < capacity; ++i)
    {
        // For capacity 4 this gives next 1, 2, 3, 4 and prev -1, 0, 1, 2; the end of the chain is
        // corrected below to -1.
        hierarchy->prevIndices[i] = static_cast<int32_t>(i) - 1;
        hierarchy->nextIndices[i] = static_cast<int32_t>(i) + 1;
    }
    // With no slots there is no element to correct, and capacity - 1 would wrap around.
    if (capacity > 0)
    {
        hierarchy->prevIndices[0] = -1;
        hierarchy->nextIndices[capacity - 1] = -1;
    }
    hierarchy->firstFree = capacity > 0 ? 0 : -1;
    hierarchy->dispatchIndex = -1;
    hierarchy->combinedSystemChanged = 0;
    hierarchy->combinedSystemInterested = 0;
    static std::atomic<uint64_t> s_EpochBase{0};
    // Bases lie 2^32 apart: the first hierarchy starts at 0, the second at 4294967296. Counts of
    // two hierarchies can't meet until one has been marked that often. Relaxed order is enough,
    // since only the distinct value matters and no other data is published through it.
    hierarchy->changeEpoch = s_EpochBase.fetch_add(uint64_t(1) << 32, std::memory_order_relaxed);
    hierarchy->memoryLabel = label;
    // These four masks stay zero when there is no dispatch, and MarkLocalTRSChanged then marks
    // nothing but its extraBits. CacheKindMasks runs after the zeroing, so nothing it stores is
    // overwritten.
    hierarchy->selfLocalSystems = 0;
    hierarchy->globalTSystems = 0;
    hierarchy->globalRSystems = 0;
    hierarchy->globalSSystems = 0;
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->CacheKindMasks(*hierarchy);
    return hierarchy;
}

// Accepts null. The fence is synced first so that jobs still using the arrays finish, and the
// dispatch drops the hierarchy while its memory is still valid. One free releases everything,
// because the arrays share the struct's block.
void DestroyTransformHierarchy(TransformHierarchy* hierarchy)
{
    if (hierarchy == nullptr)
        return;
    SyncFence(hierarchy->fence);
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->RemoveHierarchy(*hierarchy);
    FreeWithLabel(hierarchy, hierarchy->memoryLabel);
}

void SetNodeTRS(TransformHierarchy& hierarchy, uint32_t index, const Vector3f& translation,
                const Quaternionf& rotation, const Vector3f& scale)
{
    TransformTRS& trs = hierarchy.localTransforms[index];
    trs.translation[0] = translation.x;
    trs.translation[1] = translation.y;
    trs.translation[2] = translation.z;
    trs.translation[3] = 0.0f;
    trs.rotation[0] = rotation.x;
    trs.rotation[1] = rotation.y;
    trs.rotation[2] = rotation.z;
    trs.rotation[3] = rotation.w;
    trs.scale[0] = scale.x;
    trs.scale[1] = scale.y;
    trs.scale[2] = scale.z;
    trs.scale[3] = 0.0f;
    // Comes after all twelve writes, so the type is updated against the complete new record.
    UpdateTransformType(hierarchy, index);
}

// Cuts first..last out and closes the gap. In the chain 0-1-2-3-4, unlinking 2..3 sets next[1] to
// 4 and prev[4] to 1. Links inside the run survive, so it can be passed on to LinkNodeRange or
// FreeNodeRange. The ancestors' deepChildCount is not touched.
void UnlinkNodeRange(TransformHierarchy& hierarchy, int32_t first, int32_t last)
{
    const int32_t before = hierarchy.prevIndices[first];
    const int32_t after = hierarchy.nextIndices[last];
    if (before >= 0)
        hierarchy.nextIndices[before] = after;
    if (after >= 0)
        hierarchy.prevIndices[after] = before;
    hierarchy.prevIndices[first] = -1;
    hierarchy.nextIndices[last] = -1;
}

// Inserts an unlinked run behind the node after, which must be a real slot. To append a last
// child, after is the parent's GetSubtreeLastNode; the parent itself would put the run before its
// other children.
void LinkNodeRange(TransformHierarchy& hierarchy, int32_t after, int32_t first, int32_t last)
{
    // Read before the next line overwrites it, or the rest of the chain would be lost. Linking
    // 2..3 after 1 in 0-1-4 saves 4 here and ends as 0-1-2-3-4.
    const int32_t next = hierarchy.nextIndices[after];
    hierarchy.nextIndices[after] = first;
    hierarchy.prevIndices[first] = after;
    hierarchy.nextIndices[last] = next;
    if (next >= 0)
        hierarchy.prevIndices[next] = last;
}

// Puts the run in front of the free chain, so its slots are the next ones handed out. The run must
// be unlinked first, since its used neighbours are not repaired here. With firstFree 7, freeing
// 2..3 gives 2-3-7.
void FreeNodeRange(TransformHierarchy& hierarchy, int32_t first, int32_t last)
{
    hierarchy.nextIndices[last] = hierarchy.firstFree;
    if (hierarchy.firstFree >= 0)
        hierarchy.prevIndices[hierarchy.firstFree] = last;
    hierarchy.prevIndices[first] = -1;
    hierarchy.firstFree = first;
}

// Adds delta to node and each of its ancestors; -1 changes nothing. For a subtree of 2 nodes that
// moves, pass the old parent with -2 and the new parent with +2. The walk follows parentIndices,
// so those must already be right from node upwards.
void AdjustDeepChildCount(TransformHierarchy& hierarchy, int32_t node, int32_t delta)
{
    for (int32_t i = node; i >= 0; i = hierarchy.parentIndices[i])
        hierarchy.deepChildCount[i] = static_cast<uint32_t>(static_cast<int32_t>(hierarchy.deepChildCount[i]) + delta);
}

// deepChildCount includes the node itself, so a leaf with count 1 returns itself and a count of 3
// takes two steps. The count and the chain must agree when this is called.
int32_t GetSubtreeLastNode(const TransformHierarchy& hierarchy, int32_t node)
{
    int32_t last = node;
    for (uint32_t i = 1; i < hierarchy.deepChildCount[node]; ++i)
        last = hierarchy.nextIndices[last];
    return last;
}

// Expects a destination straight from CreateTransformHierarchy with at least as many slots as the
// subtree has nodes. The nth node in chain order lands in slot n, which makes the subtree's root
// slot 0.
void CopySubtreeToNewHierarchy(const TransformHierarchy& source, int32_t sourceNode, TransformHierarchy& destination,
                               uint64_t typeFilteredSystems, uint64_t extraChangedBits,
                               uint32_t typeFilteredHierarchySystems, bool isClone)
{
    const uint32_t count = source.deepChildCount[sourceNode];
    int32_t from = sourceNode;
    for (uint32_t to = 0; to < count; ++to)
    {
        CopyNode(source, from, destination, static_cast<int32_t>(to), typeFilteredSystems, extraChangedBits,
                 typeFilteredHierarchySystems, isClone);
        from = source.nextIndices[from];
    }
    // A fresh hierarchy's slots are chained in index order, so the used run is 0..count-1.
    const int32_t last = static_cast<int32_t>(count) - 1;
    // Splits the chain behind the used run. With capacity 8 and 3 nodes, firstFree becomes 3 and
    // next[2] becomes -1. When the nodes fill every slot, next[last] is already -1 and the free
    // chain ends up empty.
    destination.firstFree = destination.nextIndices[last];
    destination.nextIndices[last] = -1;
    if (destination.firstFree >= 0)
        destination.prevIndices[destination.firstFree] = -1;
}

// Source and destination may be the same hierarchy: the source walk follows the used chain while
// the slots written come from the free chain.
void CopySubtreeIntoHierarchy(const TransformHierarchy& source, int32_t sourceNode, TransformHierarchy& destination,
                              uint64_t typeFilteredSystems, uint64_t extraChangedBits,
                              uint32_t typeFilteredHierarchySystems, bool isClone, int32_t& outFirst,
                              int32_t& outLast)
{
    const uint32_t count = source.deepChildCount[sourceNode];
    int32_t from = sourceNode;
    int32_t to = destination.firstFree;
    outFirst = to;
    outLast = to;
    for (uint32_t i = 0; i < count; ++i)
    {
        CopyNode(source, from, destination, to, typeFilteredSystems, extraChangedBits, typeFilteredHierarchySystems,
                 isClone);
        outLast = to;
        from = source.nextIndices[from];
        // The free chain's own links become the links of the copied run. With free slots 5-6-9 and
        // two nodes, the run is 5..6 and firstFree becomes 9.
        to = destination.nextIndices[to];
    }
    destination.firstFree = to;
    if (to >= 0)
        destination.prevIndices[to] = -1;
    destination.nextIndices[outLast] = -1;
    destination.prevIndices[outFirst] = -1;
}

void MarkLocalTRSChanged(TransformHierarchy& hierarchy, uint32_t node, bool positionChanged, bool rotationChanged,
                         bool scaleChanged, uint64_t extraBits)
{
    // Local systems are marked on the node alone, because its descendants keep their local values.
    uint64_t nodeMask = extraBits | hierarchy.selfLocalSystems;
    uint64_t descendantMask = extraBits;
    if (positionChanged)
    {
        nodeMask |= hierarchy.globalTSystems;
        descendantMask |= hierarchy.globalTSystems;
    }
    if (rotationChanged)
    {
        nodeMask |= hierarchy.globalRSystems;
        // A rotation leaves the node's own world position in place but swings its descendants
        // around it. With T 001, R 010, S 100 and local 1000, a rotation alone gives the node 1010
        // and its descendants 011.
        descendantMask |= hierarchy.globalTSystems | hierarchy.globalRSystems;
    }
    if (scaleChanged)
    {
        nodeMask |= hierarchy.globalSSystems;
        descendantMask |= hierarchy.globalTSystems | hierarchy.globalRSystems | hierarchy.globalSSystems;
    }
    MarkNodeAndDescendantsChanged(hierarchy, node, nodeMask, descendantMask);
}

void MarkNodeAndDescendantsChanged(TransformHierarchy& hierarchy, uint32_t node, uint64_t nodeMask,
                                   uint64_t descendantMask)
{
    uint64_t combined = hierarchy.systemInterested[node] & nodeMask;
    hierarchy.systemChanged[node] |= combined;
    const uint32_t count = hierarchy.deepChildCount[node];
    // May be -1 for a leaf at the end of the chain; the loop then doesn't run, so it isn't used as
    // an index.
    int32_t i = hierarchy.nextIndices[node];
    for (uint32_t n = 1; n < count; ++n)
    {
        const uint64_t bits = hierarchy.systemInterested[i] & descendantMask;
        hierarchy.systemChanged[i] |= bits;
        combined |= bits;
        i = hierarchy.nextIndices[i];
    }
    hierarchy.combinedSystemChanged |= combined;
    // Moves once per call, however many nodes were visited, and also when no node was interested.
    ++hierarchy.changeEpoch;
}

void ReleaseSubtreeHandles(TransformHierarchy& hierarchy, int32_t node)
{
    const uint32_t count = hierarchy.deepChildCount[node];
    int32_t i = node;
    for (uint32_t n = 0; n < count; ++n)
    {
        hierarchy.reservedHandles[i] = -1;
        i = hierarchy.nextIndices[i];
    }
}

namespace
{
// Returns false so that a check can report and leave in one statement. The message is stored by
// pointer, so it must outlive the call, as string literals do.
bool Fail(const char** error, const char* message)
{
    if (error != nullptr)
        *error = message;
    return false;
}
} // namespace

bool ValidateTransformHierarchy(const TransformHierarchy& hierarchy, bool checkTransforms, const char** error)
{
    const uint32_t capacity = hierarchy.capacity;
    if (capacity == 0)
        return Fail(error, "hierarchy has no slots");
    if (hierarchy.parentIndices[0] != -1 || hierarchy.prevIndices[0] != -1)
        return Fail(error, "slot 0 is not the root");

    // Walk the used chain; a node's parent must come before it, and every node must lie inside
    // each ancestor's subtree run, which is what the open-ancestor stack checks.
    dynamic_array<uint8_t> state(capacity, uint8_t(0), kMemTempAlloc); // 1 used, 2 free
    // open holds the path from the root to the current node, and remaining[k] counts the nodes
    // still to come in the subtree of open[k].
    dynamic_array<int32_t> open(kMemTempAlloc);
    dynamic_array<uint32_t> remaining(kMemTempAlloc);
    uint32_t used = 0;
    int32_t previous = -1;
    for (int32_t i = 0; i >= 0; i = hierarchy.nextIndices[i])
    {
        // The range test has to come first, since it guards the index into state. A slot already
        // marked means the chain has looped.
        if (static_cast<uint32_t>(i) >= capacity || state[i] != 0)
            return Fail(error, "used chain leaves the slots or loops");
        if (hierarchy.prevIndices[i] != previous)
            return Fail(error, "used chain prev link is wrong");
        state[i] = 1;
        ++used;
        // Finished subtrees are closed, which leaves the expected parent on top. For a root of
        // count 4 whose child has count 2, remaining goes 3, then 2 1, then 1 0 0; the fourth node
        // pops two entries and must name the root as its parent.
        while (!open.empty() && remaining.back() == 0)
        {
            open.pop_back();
            remaining.pop_back();
        }
        const int32_t expectedParent = open.empty() ? -1 : open.back();
        if (i != 0 && open.empty())
            return Fail(error, "node lies outside the root's subtree");
        if (hierarchy.parentIndices[i] != expectedParent)
            return Fail(error, "parent index does not match the pre-order position");
        for (uint32_t& r : remaining)
            --r;
        if (hierarchy.deepChildCount[i] == 0)
            return Fail(error, "deep child count is 0");
        open.push_back(i);
        remaining.push_back(hierarchy.deepChildCount[i] - 1);
        // Keeps each entry at least as large as those above it. After the pops the top is above
        // zero, so all entries are, and the decrement can't wrap.
        for (size_t k = 0; k + 1 < open.size(); ++k)
        {
            if (remaining[k] < remaining.back())
                return Fail(error, "subtree larger than its parent's");
        }
        if (checkTransforms)
        {
            const Transform* transform = hierarchy.transforms[i];
            if (transform == nullptr || transform->GetTransformHierarchyNoSync() != &hierarchy ||
                transform->GetTransformIndex() != static_cast<uint32_t>(i))
                return Fail(error, "node's transform does not point back at it");
            // The hierarchy is compared as well as the index, because a slot in another hierarchy
            // could have the same number.
            const Transform* father = transform->GetParent();
            const int32_t fatherIndex =
                father == nullptr ? -1 : static_cast<int32_t>(father->GetTransformIndex());
            if (fatherIndex != hierarchy.parentIndices[i] ||
                (father != nullptr && father->GetTransformHierarchyNoSync() != &hierarchy))
                return Fail(error, "parent index differs from the transform's father");
        }
        previous = i;
    }
    for (uint32_t r : remaining)
    {
        if (r != 0)
            return Fail(error, "subtree runs past the end of the chain");
    }
    if (hierarchy.deepChildCount[0] != used)
        return Fail(error, "root's deep child count differs from the used node count");
    if (checkTransforms)
    {
        // Children follow their parent in sibling order, each after the previous one's subtree.
        for (int32_t i = 0; i >= 0; i = hierarchy.nextIndices[i])
        {
            int32_t expected = hierarchy.nextIndices[i];
            const Transform& transform = *hierarchy.transforms[i];
            for (size_t c = 0; c < transform.GetChildrenCount(); ++c)
            {
                if (expected < 0 || static_cast<int32_t>(transform.GetChild(c).GetTransformIndex()) != expected)
                    return Fail(error, "children are not in sibling order along the chain");
                // The next sibling starts right behind the previous child's subtree. If the first
                // child covers slots 1-2 and next[2] is 5, the second child must be in slot 5.
                expected = hierarchy.nextIndices[GetSubtreeLastNode(hierarchy, expected)];
            }
        }
    }

    previous = -1;
    uint32_t freeCount = 0;
    for (int32_t i = hierarchy.firstFree; i >= 0; i = hierarchy.nextIndices[i])
    {
        if (static_cast<uint32_t>(i) >= capacity || state[i] != 0)
            return Fail(error, "free chain leaves the slots, loops or meets a used slot");
        // previous is -1 just for the first free slot, so prev links further down the free chain
        // are not compared.
        if (previous == -1 && hierarchy.prevIndices[i] != -1)
            return Fail(error, "first free slot has a prev link");
        state[i] = 2;
        ++freeCount;
        previous = i;
    }
    // Each slot must be in exactly one chain: with capacity 8 and 3 used, 5 must be free.
    if (used + freeCount != capacity)
        return Fail(error, "slots lost from both chains");
    return true;
}
