#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Transform;

// One node's local values. The fourth float of translation and scale pads each value to 16 bytes so
// that the world walks can treat all three as four-float vectors; it is written as 0 and never read.
struct alignas(16) TransformTRS
{
    float translation[4];
    float rotation[4];
    float scale[4];

    Vector3f GetTranslation() const { return Vector3f(translation[0], translation[1], translation[2]); }
    Quaternionf GetRotation() const { return Quaternionf(rotation[0], rotation[1], rotation[2], rotation[3]); }
    Vector3f GetScale() const { return Vector3f(scale[0], scale[1], scale[2]); }
};
static_assert(sizeof(TransformTRS) == 48, "a node's TRS record is three 16-byte values");

// All transforms below one root, in one block of parallel per-node arrays. The used slots form one
// chain in depth-first pre-order from slot 0, so a subtree is a run of deepChildCount nodes along
// nextIndices; free slots form a second chain from firstFree.
struct alignas(64) TransformHierarchy
{
    // The first cache line holds what marking a change and a change collection touch per hierarchy.
    JobFence fence;
    int32_t dispatchIndex;
    uint32_t capacity;
    uint64_t combinedSystemChanged;
    uint64_t* systemChanged;
    int32_t* nextIndices;
    Transform** transforms;
    TransformTRS* localTransforms;
    int32_t* parentIndices;
    uint32_t* transformType;
    int32_t firstFree;
    uint32_t* deepChildCount;
    int32_t* reservedHandles;
    uint64_t selfLocalSystems;
    uint64_t globalTSystems;
    uint64_t globalRSystems;
    uint64_t globalSSystems;
    uint64_t* systemInterested;
    uint64_t combinedSystemInterested;
    uint32_t* hierarchySystemInterested;
    int32_t* prevIndices;
    MemLabelId memoryLabel;
    // Moves on every marking of a node's changed bits, so that a reader that walked a subtree clean
    // can tell that nothing was marked since. Each hierarchy starts from its own base, so that an
    // address freed and reused does not give back an old count.
    uint64_t changeEpoch;
};

// The unit in which transforms are handed to other systems.
struct TransformAccess
{
    TransformHierarchy* hierarchy;
    uint32_t index;
};

TransformHierarchy* CreateTransformHierarchy(uint32_t capacity, MemLabelId label);
void DestroyTransformHierarchy(TransformHierarchy* hierarchy);

// Raw record write; the caller normalises the rotation if it needs to. Marks nothing.
void SetNodeTRS(TransformHierarchy& hierarchy, uint32_t index, const Vector3f& translation,
                const Quaternionf& rotation, const Vector3f& scale);

// Chain edits. A range first..last is a run along nextIndices.
void UnlinkNodeRange(TransformHierarchy& hierarchy, int32_t first, int32_t last);
void LinkNodeRange(TransformHierarchy& hierarchy, int32_t after, int32_t first, int32_t last);
void FreeNodeRange(TransformHierarchy& hierarchy, int32_t first, int32_t last);
void AdjustDeepChildCount(TransformHierarchy& hierarchy, int32_t node, int32_t delta);
// The last node of the subtree of node, along the chain.
int32_t GetSubtreeLastNode(const TransformHierarchy& hierarchy, int32_t node);

// Copies the subtree of sourceNode in chain order. With isClone the masks are filtered to the
// component-type systems and the extra changed bits are added; without it they are copied unchanged.
void CopySubtreeToNewHierarchy(const TransformHierarchy& source, int32_t sourceNode, TransformHierarchy& destination,
                               uint64_t typeFilteredSystems, uint64_t extraChangedBits,
                               uint32_t typeFilteredHierarchySystems, bool isClone);
// The same into slots taken from the destination's free list, which must hold enough of them. The
// copied run is returned as first..last, unlinked from both chains (next of last is -1).
void CopySubtreeIntoHierarchy(const TransformHierarchy& source, int32_t sourceNode, TransformHierarchy& destination,
                              uint64_t typeFilteredSystems, uint64_t extraChangedBits,
                              uint32_t typeFilteredHierarchySystems, bool isClone, int32_t& outFirst,
                              int32_t& outLast);

// Sets changed bits: the node gets its interest AND nodeMask, each descendant its interest AND
// descendantMask; every bit set is also ORed into combinedSystemChanged.
void MarkNodeAndDescendantsChanged(TransformHierarchy& hierarchy, uint32_t node, uint64_t nodeMask,
                                   uint64_t descendantMask);
// The same for a local position, rotation or scale change of the node: the node's local systems and
// the global ones each change implies (a rotation moves descendants, a scale also turns them), plus
// extraBits on the node and its descendants.
void MarkLocalTRSChanged(TransformHierarchy& hierarchy, uint32_t node, bool positionChanged, bool rotationChanged,
                         bool scaleChanged, uint64_t extraBits = 0);

// Clears the reserved handles of the subtree. Nothing reads released handles in this engine, so they
// are not kept on a list.
void ReleaseSubtreeHandles(TransformHierarchy& hierarchy, int32_t node);

// Structural invariants: chain order, free list, parent indices, subtree sizes and, with
// checkTransforms, the node-to-transform links. Writes the first broken rule to error when given.
bool ValidateTransformHierarchy(const TransformHierarchy& hierarchy, bool checkTransforms, const char** error);
