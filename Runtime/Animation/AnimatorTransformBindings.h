#pragma once
// The animator's transforms by path hash, and the animation set's transform bindings bound to them:
// binding (with trailing constant bindings trimmed), destroy safety and change-tracked write-back.
// Property bindings go through the generic binding cache and are not held here.
#include <cstdint>
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/ValueArray.h"
#include "Runtime/Utilities/DynamicArray.h"

class Transform;

namespace animcore
{
struct TransformHierarchyEntry
{
    uint32_t pathHash; // CRC-32 of the path below the root ("a/b"); the root itself 0
    Transform* transform;
    int32_t node; // avatar skeleton node, -1 when none
};

enum TransformBindingKind
{
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindTransformEuler = 4
};

// Appends root and, depth first in child order, every descendant. runningHash is the CRC state of
// the root's path (Crc32Begin() for the animator's root). Nodes by skeleton id, or by the avatar's
// auxiliary ids.
void CollectTransformHierarchy(Transform& root, uint32_t runningHash, dynamic_array<TransformHierarchyEntry>& entries,
                               const AvatarConstant* avatar, bool useSkeletonIds);

struct BoundTransform
{
    int32_t kind;
    Transform* transform; // null once destroyed or unmatched
};

struct AnimatorTransformBindings
{
    uint32_t count;
    BoundTransform* bound;
    bool trimmed;
    // Among the position, rotation (2 and 4) and scale bindings, the ones on the root; -1 = none.
    int32_t rootPositionIndex;
    int32_t rootRotationIndex;
    int32_t rootScaleIndex;
};

// The number of transform bindings to keep: past the last one whose target differs from its
// constant value by more than 1e-5.
int32_t FindConstantBindingLimit(const AnimationSetBindings& set, const dynamic_array<int32_t>& matches,
                                 const dynamic_array<TransformHierarchyEntry>& entries);
AnimatorTransformBindings* BindTransforms(const AnimationSetBindings& set, Transform& root,
                                          const AvatarConstant* avatar, bool trimConstants,
                                          memory::RuntimeBaseAllocator& allocator);
// Unregisters the destroy callbacks; null does nothing.
void DestroyTransformBindings(AnimatorTransformBindings* bindings, memory::RuntimeBaseAllocator& allocator);

// Writes each bound transform's value (position, normalised rotation, scale) from the value array's
// slot of its kind, marking changed transforms; excluded (may be null) is skipped.
void WriteBoundTransforms(const AnimatorTransformBindings& bindings, const ValueArray& values,
                          const Transform* excluded, uint64_t extraChangeBits);
// The root's own bindings; position and rotation skipped on request. Whether anything changed.
bool WriteRootTransform(const AnimatorTransformBindings& bindings, const ValueArray& values, Transform& root,
                        bool skipPositionAndRotation, uint64_t extraChangeBits);
} // namespace animcore
