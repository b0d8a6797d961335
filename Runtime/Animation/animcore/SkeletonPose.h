#pragma once
// Poses (one transform per skeleton node) and the kernels every avatar step uses on them: creation
// through the animcore allocator, copies, local-to-global and global-to-local passes over the whole
// hierarchy or one chain of it, rotation-only chains, node look-up and index maps between skeletons.
// No kernel checks its inputs: indices lie within the counts and poses belong to their skeleton.
#include <cstdint>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/OffsetPtr.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/Skeleton.h"
#include "Runtime/Animation/animcore/SkeletonMask.h"

namespace animcore
{
struct SkeletonPose
{
    uint32_t m_Count;
    OffsetPtr<xform> m_X;

    static const char* GetTypeString() { return "SkeletonPose"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_X, "m_X");
    }
};

// Columns 0..2 the rotation-scale basis, column 3 the translation.
struct alignas(16) AffineX
{
    float4 c[4];
};

struct AffinePose
{
    uint32_t m_Count;
    OffsetPtr<AffineX> m_X;
};

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::RuntimeBaseAllocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::RuntimeBaseAllocator& allocator);
AffinePose* CreateAffinePose(const Skeleton& skeleton, memory::RuntimeBaseAllocator& allocator);
void DestroyAffinePose(AffinePose* pose, memory::RuntimeBaseAllocator& allocator);

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination);
void SkeletonPoseToAffine(const SkeletonPose& source, AffinePose& destination);
// destination[map[i]] = source[i] for i below count, skipping -1.
void SkeletonPoseCopyIndexed(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                             const int32_t* map);

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void AffinePoseLocalToGlobal(const Skeleton& skeleton, const AffinePose& local, AffinePose& global);
// The global transforms of node and its ancestors down from stop (whose parent's global is trusted).
void SkeletonPoseGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                             int32_t stop);
// The local transforms of node and its ancestors up to stop.
void SkeletonPoseLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                            int32_t stop);
void SkeletonPoseGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                     int32_t node, int32_t stop);
void SkeletonPoseLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                    int32_t node, int32_t stop);
// The node's global rotation with the sign flips of mirrored (negatively scaled) ancestors; not normalised.
float4 SkeletonGlobalRotationSigned(const Skeleton& skeleton, const SkeletonPose& local, int32_t node);

int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id);
// output[i] = the first destination node with source node i's id, or -1.
void SkeletonBuildIndexMap(int32_t* output, const Skeleton& source, const Skeleton& destination);
// output[0 .. destination count) = -1, then output[map[i]] = i (a later i wins).
void InvertIndexMap(int32_t* output, const int32_t* map, const Skeleton& source, const Skeleton& destination);

SkeletonMask* CreateSkeletonMaskCopy(uint32_t count, const SkeletonMaskElement* elements,
                                     memory::RuntimeBaseAllocator& allocator);
void DestroySkeletonMask(SkeletonMask* mask, memory::RuntimeBaseAllocator& allocator);
} // namespace animcore
