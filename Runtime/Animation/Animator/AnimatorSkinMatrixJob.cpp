/*
 * Turns one skin-matrix job into the input of ComputeSkinMatrices: it picks a global pose, gathers
 * bone indices and bind poses, runs the kernel and, when the job asks for it, gives back the mesh
 * data and the job itself. The pose comes from the animator once it has written one; before that
 * it is computed here from the avatar's rest pose. Missing inputs are handed on as null or zero
 * instead of ending the function early, so the release step at the end is still reached.
 */
#include "Runtime/Animation/Animator/AnimatorSkinMatrixJob.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Director/AnimatorSkinMatrices.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SkinMatrixJob.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
animcore::xform LocalXform(const TransformTRS& trs)
{
    animcore::xform x = animcore::XformIdentity();
    x.t = animcore::float3(trs.translation[0], trs.translation[1], trs.translation[2]);
    x.q = animcore::float4(trs.rotation[0], trs.rotation[1], trs.rotation[2], trs.rotation[3]);
    x.s.x = trs.scale[0];
    x.s.y = trs.scale[1];
    x.s.z = trs.scale[2];
    return x;
}

// The node's global pose composed from the local values up its parents.
animcore::xform GlobalXform(const TransformHierarchy& hierarchy, uint32_t index)
{
    animcore::xform x = LocalXform(hierarchy.localTransforms[index]);
    // Each parent multiplies from the left: node 5 under 2 under 0 gives L0 * (L2 * L5). A
    // negative parent index ends the walk.
    for (int32_t i = hierarchy.parentIndices[index]; i >= 0; i = hierarchy.parentIndices[i])
        x = animcore::XformMul(LocalXform(hierarchy.localTransforms[i]), x);
    return x;
}
} // namespace

void RunSkinMatrixJob(SkinMatrixJob* job)
{
    if (job == nullptr)
        return;
    const Animator* animator = job->animator;
    const animcore::AvatarConstant* avatar = animator != nullptr ? animator->GetAvatarConstant() : nullptr;
    const animcore::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const animcore::SkeletonPose* rest = avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
    const uint32_t nodeCount = skeleton != nullptr ? skeleton->m_Count : 0;

    // The pose the last write left, or before any the avatar's rest pose under the animator's
    // transform. None (nothing written from) leaves the matrices to the kernel's failure path.
    const animcore::SkeletonPose* global = nullptr;
    // These live outside the branch because global may point into them through computedPose until
    // the kernel returns.
    dynamic_array<animcore::xform> local(kMemTempJobAlloc);
    dynamic_array<animcore::xform> computed(kMemTempJobAlloc);
    animcore::SkeletonPose localPose;
    animcore::SkeletonPose computedPose;
    if (animator != nullptr && animator->IsPoseWritten())
        global = animator->GetAvatarGlobalPose();
    else if (nodeCount != 0 && rest != nullptr && rest->m_Count >= nodeCount && job->hierarchy != nullptr)
    {
        local.assign(rest->m_X.Get(), rest->m_X.Get() + nodeCount);
        // Node 0 takes the animator transform's global pose in place of its rest value, so the
        // nodes composed below it start from where the animator stands.
        local[0] = GlobalXform(*job->hierarchy, job->transformIndex);
        computed.resize_uninitialized(nodeCount);
        localPose.m_Count = computedPose.m_Count = nodeCount;
        localPose.m_X.Set(local.data());
        computedPose.m_X.Set(computed.data());
        animcore::SkeletonPoseLocalToGlobal(*skeleton, localPose, computedPose);
        global = &computedPose;
    }

    const uint32_t boneCount = job->boneCount > 0 ? static_cast<uint32_t>(job->boneCount) : 0;
    dynamic_array<int32_t> bones(kMemTempJobAlloc);
    bones.resize_uninitialized(boneCount);
    for (uint32_t b = 0; b < boneCount; ++b)
        bones[b] = job->boneIndices != nullptr ? job->boneIndices[b] : -1;
    SkinMatrixInput input;
    input.globalPose = global != nullptr ? global->m_X.Get() : nullptr;
    input.poseCount = global != nullptr ? global->m_Count : 0;
    input.boneIndices = bones.data();
    input.rootBoneIndex = job->rootBoneIndex;
    // Bind poses only when there is one for every bone.
    const SharedMeshData* mesh = job->sharedMeshData;
    // With 3 bind poses for 4 bones the pointer stays unset, which keeps the kernel from indexing
    // past the array.
    if (mesh != nullptr && mesh->bindPoses.size() >= boneCount)
        input.bindPoses = mesh->bindPoses.data();
    input.worldSpace = job->worldSpace != 0;
    input.boneCount = boneCount;
    ComputeSkinMatrices(input, job->matrices);

    // This has to follow the kernel, whose bind poses belong to the mesh data. A caller that sets
    // release must not touch the job afterwards.
    if (job->release != 0)
    {
        if (job->sharedMeshData != nullptr)
            job->sharedMeshData->Release();
        VZ_DELETE(job, kMemTempJobAlloc);
    }
}
