#pragma once
// The animator's transforms by path hash, and the animation set's transform and property bindings
// bound to them: binding (with trailing constant bindings trimmed), the bound set's values and
// defaults, destroy safety and change-tracked write-back.
#include <cstdint>
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/AvatarEvalSteps.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/ValueArray.h"
#include "Runtime/Utilities/DynamicArray.h"

class Transform;
struct TransformHierarchy;

namespace animcore
{
struct AvatarSkeletonBinding;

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

// The values of the bound set: its constant (the kept transform entries and every generic one), a
// value array of it, and per avatar skeleton node the value slots that drive it.
struct AnimatorBoundValues
{
    ValueArrayConstant* constant;
    ValueArray* values;
    uint32_t nodeCount;
    AvatarNodeBinding* nodeBindings;
};

struct AnimatorGenericBindings
{
    uint32_t transformCount;
    BoundTransform* transforms; // empty in the optimised form
    uint32_t floatCount;
    BoundCurve* floats;
    uint32_t discreteCount; // integer-valued properties read and written through floats
    BoundCurve* discretes;
    uint32_t integerCount; // object references and the like
    BoundCurve* integers;
    bool trimmed;
    // Among the position, rotation (2 and 4) and scale bindings, the ones on the root; -1 = none.
    int32_t rootPositionIndex;
    int32_t rootRotationIndex;
    int32_t rootScaleIndex;
    AnimatorBoundValues boundValues;
    // Optimised form: per exposed transform, 1 when its node or an ancestor is driven by scale.
    uint32_t exposedCount;
    uint8_t* exposedScaled;
};

// The number of transform bindings to keep: past the last one whose target differs from its
// constant value by more than 1e-5. The targets are each binding's transform (null = none), or,
// with avatarPose, each binding's node of that pose (-1 = none).
int32_t FindConstantBindingLimit(const AnimationSetBindings& set, Transform* const* targets, const int32_t* nodes,
                                 const SkeletonPose* avatarPose);

// Null when the allocator gives no memory. Reads the defaults from the scene.
AnimatorGenericBindings* BindGenericAnimation(const AnimationSetBindings& set, Transform& root,
                                              const AvatarConstant* avatar, bool trimConstants,
                                              memory::RuntimeBaseAllocator& allocator);
// For a hierarchy of exposed transforms only: transforms are driven through the skeleton, so no
// transform is bound; defaults come from the avatar's skeleton pose.
AnimatorGenericBindings* BindGenericAnimationOptimized(const AnimationSetBindings& set, Transform& root,
                                                       const AvatarConstant& avatar,
                                                       const AvatarSkeletonBinding& exposed, bool trimConstants,
                                                       memory::RuntimeBaseAllocator& allocator);
// Unregisters the destroy callbacks and frees the bound values and the record; null does nothing.
void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, memory::RuntimeBaseAllocator& allocator);

// Fills the bound values with what the scene holds now; without fromScene the transform values come
// from the avatar's skeleton pose instead.
void ReadBoundDefaultValues(AnimatorGenericBindings& bindings, const AvatarConstant* avatar, bool fromScene);

// Writes each bound transform's value (position, normalised rotation, scale) from the value array's
// slot of its kind, marking changed transforms; excluded (may be null) is skipped.
void WriteBoundTransforms(const AnimatorGenericBindings& bindings, const ValueArray& values,
                          const Transform* excluded, uint64_t extraChangeBits);
// Cache hints only, for a later WriteBoundTransforms: stage 0 the binding records (or the
// hierarchy's record), stage 1, a while later, what those point at.
void PrefetchTransformRecord(const Transform* transform);
void PrefetchBoundTransforms(const AnimatorGenericBindings& bindings, int32_t stage);
// The first `nodes` nodes of the hierarchy.
void PrefetchHierarchyNodes(const TransformHierarchy& hierarchy, uint32_t nodes, int32_t stage);
// The root's own bindings; position and rotation skipped on request. Whether anything changed.
bool WriteRootTransform(const AnimatorGenericBindings& bindings, const ValueArray& values, Transform& root,
                        bool skipPositionAndRotation, uint64_t extraChangeBits);

// The properties from the float array, the discrete ones from the head of the integer array and
// the integer ones from the rest; each changed target is told once per run of its properties.
void WriteBoundFloats(const AnimatorGenericBindings& bindings, const ValueArray& values);
void WriteBoundDiscreteValues(const AnimatorGenericBindings& bindings, const ValueArray& values);
void WriteBoundIntegers(const AnimatorGenericBindings& bindings, const ValueArray& values);

// Change-tracked stores into one transform's local values, shared with the skeleton write-back.
bool WriteLocalPosition(Transform& transform, const float3& position, uint64_t extraChangeBits);
// Normalised first; a rotation of (almost) zero length is stored as the identity.
bool WriteLocalRotation(Transform& transform, const float4& rotation, uint64_t extraChangeBits);
bool WriteLocalScale(Transform& transform, const float3& scale, uint64_t extraChangeBits);
} // namespace animcore
