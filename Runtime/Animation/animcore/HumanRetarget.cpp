/*
 * Turns normalised pose values into local node transforms, using the default skeleton pose as the
 * base. The root and goals are scaled to the character first, then muscles and translation values
 * pose the bones, and the resulting body frame decides where the hips sit under node 0. When a
 * second pose is given, it supplies the goal transforms and the final bone values, while the root
 * and hips placement still come from the first. The work and global arguments serve as scratch
 * along the way.
 */
#include "Runtime/Animation/animcore/HumanRetarget.h"
#include "Runtime/Animation/animcore/HumanBodyFrame.h"
#include "Runtime/Animation/animcore/HumanTraits.h"
#include "Runtime/Animation/animcore/KernelMath.h"

namespace animcore
{
namespace
{
// Only the value's translation is multiplied by scale: with x at identity and scale 0.9, a height
// of 1.0 becomes 0.9.
xform IntoSpace(const xform& x, const xform& value, float scale)
{
    xform r;
    r.t = x.t + QuatMulVec(x.q, value.t * scale * x.s);
    r.q = QuatMul(x.q, value.q);
    r.s = x.s * value.s;
    return r;
}

// Indexes without checks, relying on HumanConstantIsSolvable having confirmed that both feet are
// mapped and have valid axes.
float FootLength(const HumanConstant& human, int32_t bone)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    return skeleton.m_AxesArray[skeleton.m_Node[HumanBoneNode(human, bone)].m_AxesId].m_Length;
}

// Translation values come last because their frames are built from the rotations that the muscles
// have just set.
void ApplyBoneValues(const HumanConstant& human, HumanPose& work, SkeletonPose& local, SkeletonPose& global)
{
    HumanFoldMissingBoneMuscles(human, work);
    HumanPoseMusclesToSkeleton(human, work, local);
    if (human.m_HasTDoF)
        HumanApplyTDoF(human, work, *human.m_SkeletonPose, local, global);
}
} // namespace

void HumanApplyTDoF(const HumanConstant& human, const HumanPose& pose, const SkeletonPose& defaultPose,
                    SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const float k = human.m_HumanScale;
    for (int32_t i = 0; i < kHumanTDoFCount; ++i)
    {
        const int32_t u = kHumanTDoFBone[i];
        const int32_t v = kHumanBoneParent[u];
        if (v < 0)
            continue;
        const int32_t a = HumanBoneNode(human, u);
        const int32_t b = HumanBoneNode(human, v);
        if (a < 0 || b < 0)
            continue;
        const int32_t parentOfB = skeleton.m_Node[b].m_ParentId;
        // Only the relation between a and b matters, so the chain may start from identity. This
        // leaves global entries that are not true globals; rebuild them from local before reading
        // them.
        if (parentOfB >= 0)
            global.m_X[parentOfB] = XformIdentity();
        // Starting from the default translation keeps offsets from piling up when the same local
        // pose is processed twice.
        local.m_X[a].t = defaultPose.m_X[a].t;
        SkeletonPoseGlobalChain(skeleton, local, global, a, b);
        const int32_t axesIndex = skeleton.m_Node[b].m_AxesId;
        const float4 post = axesIndex >= 0 ? skeleton.m_AxesArray[axesIndex].m_PostQ : QuatIdentity();
        const float4 frame = Normalize4(QuatMul(global.m_X[b].q, post));
        global.m_X[a].t = global.m_X[a].t + QuatMulVec(frame, pose.m_TDoFArray[i] * k * global.m_X[b].s);
        SkeletonPoseLocalChain(skeleton, global, local, a, a);
    }
}

void HumanPoseToSkeletonPose(const HumanConstant& human, HumanPose& pose, const HumanPose* second, const xform& x,
                             HumanPose& work, SkeletonPose& local, SkeletonPose& global)
{
    if (!HumanConstantIsSolvable(human))
        return;
    const float k = human.m_HumanScale;
    HumanPoseCopy(work, pose, false);
    work.m_RootX = IntoSpace(x, work.m_RootX, k);
    const HumanPose& goals = second != nullptr ? *second : pose;
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        xform goal = IntoSpace(x, goals.m_GoalArray[g].m_X, k);
        if (g < 2)
        {
            const float length = FootLength(human, g == 0 ? kLeftFoot : kRightFoot);
            // Moves a foot goal back along its own x axis by the foot's axes length: length 0.1 at
            // scale 1 shifts it by -0.1. Hand goals are not shifted.
            goal.t = goal.t + QuatMulVec(goal.q, float3(-length * goal.s.x, 0.0f, 0.0f));
        }
        work.m_GoalArray[g].m_X = goal;
    }
    SkeletonPoseCopy(*human.m_SkeletonPose, local);
    ApplyBoneValues(human, work, local, global);
    const Skeleton& skeleton = *human.m_Skeleton;
    SkeletonPoseLocalToGlobal(skeleton, local, global);
    const xform body = HumanComputeBodyX(human, global);
    const int32_t hips = HumanBoneNode(human, kHips);
    const float4 inverse = QuatConj(body.q);
    // The hips are stored relative to the body frame, because node 0 receives the scaled root at
    // the end and takes that frame's place.
    local.m_X[hips].t = QuatMulVec(inverse, global.m_X[hips].t - body.t);
    local.m_X[hips].q = QuatMul(inverse, global.m_X[hips].q);
    local.m_X[hips].s = global.m_X[hips].s;
    if (second != nullptr)
    {
        // Skipping root and goals matters here, as a full copy would replace the scaled ones in
        // work with normalised values.
        HumanPoseCopy(work, *second, true);
        const xform hipsX = local.m_X[hips];
        ApplyBoneValues(human, work, local, global);
        local.m_X[hips] = hipsX;
    }
    local.m_X[0] = work.m_RootX;
}
} // namespace animcore
