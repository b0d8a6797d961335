#pragma once
// The avatar skeleton's nodes bound to the animator's transforms (full hierarchy) or to its
// exposed transforms (optimised hierarchy), and skeleton poses written back into them.
#include <cstdint>
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"

class Transform;

namespace animcore
{
struct ExposedTransform
{
    Transform* transform; // null once destroyed
    int32_t node;
    int32_t secondNode; // the skinned mesh's root bone node when it has one, else node
};

struct AvatarSkeletonBinding
{
    uint32_t nodeCount;
    Transform** transforms; // one per avatar skeleton node, null = unbound or destroyed
    int32_t rootGameObjectID;
    uint32_t exposedCount;
    ExposedTransform* exposed;
    SkeletonPose* pose; // the bound transforms' local values; null for an empty skeleton
};

// Binds the root's ancestors of the human skeleton and every human bone's node to the first
// transform of its path; the pose takes their local positions and rotations.
AvatarSkeletonBinding* BindAvatarSkeleton(Transform& root, const AvatarConstant* avatar,
                                          memory::RuntimeBaseAllocator& allocator);
// The direct children of root found among the avatar's node ids. No pose.
AvatarSkeletonBinding* BindExposedTransforms(Transform& root, const AvatarConstant* avatar,
                                             memory::RuntimeBaseAllocator& allocator);
// Unregisters the destroy callbacks and frees everything; null does nothing.
void DestroyAvatarSkeletonBinding(AvatarSkeletonBinding* binding, memory::RuntimeBaseAllocator& allocator);

// Positions and normalised rotations of the nodes from firstNode on, marking changed transforms.
void WriteSkeletonPoseToTransforms(const AvatarSkeletonBinding& binding, const SkeletonPose& pose,
                                   uint32_t firstNode, uint64_t extraChangeBits);
} // namespace animcore
