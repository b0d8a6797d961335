/*
 * Reduces a posed humanoid skeleton to one body transform and, in the other direction, writes
 * muscle values into bone rotations. HumanComputeBodyX averages the centres of the bones present,
 * weighted by mass, and adds an orientation built from the hips and upper arms. The internal
 * helpers index bone positions unchecked, so the public functions that use them test
 * HumanConstantIsSolvable first. HumanFoldMissingBoneMuscles changes only the pose, and has to run
 * before the muscles are applied if the values of absent bones are to have an effect.
 */
#include "Runtime/Animation/animcore/HumanBodyFrame.h"
#include <cmath>
#include "Runtime/Animation/animcore/HandPoseKernels.h"
#include "Runtime/Animation/animcore/HumanTraits.h"
#include "Runtime/Animation/animcore/KernelMath.h"
#include "Runtime/Animation/animcore/SkeletonDoF.h"

namespace animcore
{
namespace
{
bool Has(const HumanConstant& human, int32_t bone) { return HumanBoneNode(human, bone) >= 0; }
const float3& P(const HumanConstant& human, const SkeletonPose& global, int32_t bone)
{
    // The bone must be present: an absent one has a negative node, which would index before the
    // array.
    return global.m_X[HumanBoneNode(human, bone)].t;
}
float3 Mid(const float3& a, const float3& b) { return (a + b) * 0.5f; }
float3 Normalize3(const float3& v)
{
    const float length = Length3(v);
    // A zero vector comes back unchanged instead of being divided by zero.
    return length > 0.0f ? v * (1.0f / length) : v;
}

// Columns x, y, z of an orthonormal basis as a quaternion, from the largest diagonal term.
float4 BasisToQuaternion(const float3& x, const float3& y, const float3& z)
{
    const float m00 = x.x, m11 = y.y, m22 = z.z;
    const float trace = m00 + m11 + m22;
    float4 q;
    // Each branch divides by four times the component it solves first, and the branch is chosen so
    // that this component is not near zero. The identity basis has trace 3, so s = 4 and q = (0,
    // 0, 0, 1).
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = float4((y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s);
    }
    else if (m00 > m11 && m00 > m22)
    {
        // A half turn about x has the diagonal 1, -1, -1: s = 4 and q = (1, 0, 0, 0), where the
        // first branch would take the root of 0.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = float4(0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s);
    }
    else if (m11 > m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = float4((y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s);
    }
    else
    {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = float4((z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s);
    }
    return q;
}

// The centre without the presence check of the required bones; the callers have made it.
float3 BoneCenter(const HumanConstant& human, const SkeletonPose& global, int32_t bone)
{
    const auto p = [&](int32_t b) { return P(human, global, b); };
    // These three bones are optional, and the four-point centres below need them together; if one
    // is missing, the upper arms stand in.
    const bool neckAndShoulders = Has(human, kNeck) && Has(human, kLeftShoulder) && Has(human, kRightShoulder);
    switch (bone)
    {
    case kHips:
        return (p(kLeftUpperLeg) + p(kRightUpperLeg) + p(kSpine)) * 0.33333334f;
    case kLeftUpperLeg:
        return Mid(p(kLeftUpperLeg), p(kLeftLowerLeg));
    case kRightUpperLeg:
        return Mid(p(kRightUpperLeg), p(kRightLowerLeg));
    case kLeftLowerLeg:
        return Mid(p(kLeftLowerLeg), p(kLeftFoot));
    case kRightLowerLeg:
        return Mid(p(kRightLowerLeg), p(kRightFoot));
    case kSpine:
        // Without a chest the centre lies mostly between the upper arms. The weights 0.1 + 2 *
        // 0.45 add up to 1, so it remains an average of positions.
        return Has(human, kChest) ? Mid(p(kSpine), p(kChest))
                                  : p(kSpine) * 0.1f + (p(kLeftUpperArm) + p(kRightUpperArm)) * 0.45f;
    case kChest:
        if (Has(human, kUpperChest))
            return Mid(p(kChest), p(kUpperChest));
        if (neckAndShoulders)
            return (p(kChest) + p(kNeck) + p(kLeftShoulder) + p(kRightShoulder)) * 0.25f;
        return (p(kChest) + p(kLeftUpperArm) + p(kRightUpperArm)) * 0.33333334f;
    case kUpperChest:
        if (neckAndShoulders)
            return (p(kUpperChest) + p(kNeck) + p(kLeftShoulder) + p(kRightShoulder)) * 0.25f;
        return (p(kUpperChest) + p(kLeftUpperArm) + p(kRightUpperArm)) * 0.33333334f;
    case kNeck:
        return Mid(p(kNeck), p(kHead));
    case kLeftShoulder:
        return Mid(p(kLeftShoulder), p(kLeftUpperArm));
    case kRightShoulder:
        return Mid(p(kRightShoulder), p(kRightUpperArm));
    case kLeftUpperArm:
        return Mid(p(kLeftUpperArm), p(kLeftLowerArm));
    case kRightUpperArm:
        return Mid(p(kRightUpperArm), p(kRightLowerArm));
    case kLeftLowerArm:
        // The left forearm's centre is taken from the upper arm to the hand.
        return Mid(p(kLeftUpperArm), p(kLeftHand));
    case kRightLowerArm:
        return Mid(p(kRightLowerArm), p(kRightHand));
    default:
        // Bones without a case of their own, such as the head, hands and feet, count at their own
        // joint.
        return p(bone);
    }
}

float4 BodyOrientation(const HumanConstant& human, const SkeletonPose& global)
{
    const auto p = [&](int32_t b) { return P(human, global, b); };
    // Up runs from the middle of the upper legs to the middle of the upper arms.
    const float3 up = Normalize3(Mid(p(kLeftUpperArm), p(kRightUpperArm)) - Mid(p(kLeftUpperLeg), p(kRightUpperLeg)));
    // The hip line and the shoulder line are added before normalizing, so a twist between them is
    // shared and the longer line counts for more.
    float3 right =
        Normalize3((p(kRightUpperLeg) - p(kLeftUpperLeg)) + (p(kRightUpperArm) - p(kLeftUpperArm)));
    const float3 forward = Normalize3(Cross(right, up));
    // The measured right need not be perpendicular to up. Forward is perpendicular to both, and
    // right is rebuilt from up and forward, which makes the basis orthonormal as BasisToQuaternion
    // requires.
    right = Cross(up, forward);
    const float4 q = Normalize4(BasisToQuaternion(right, up, forward));
    // Expressed relative to m_RootX: a pose whose basis equals m_RootX.q gives the identity.
    return Normalize4(QuatMul(q, QuatConj(human.m_RootX.q)));
}

} // namespace

float3 HumanBoneCenter(const HumanConstant& human, const SkeletonPose& global, int32_t bone)
{
    // The range test comes first, so the bone lookup in Has sees only valid indices.
    if (bone < 0 || bone >= kHumanBodyBoneCount || !HumanConstantIsSolvable(human) || !Has(human, bone))
        return float3(0.0f, 0.0f, 0.0f);
    return BoneCenter(human, global, bone);
}

float4 HumanBodyOrientation(const HumanConstant& human, const SkeletonPose& global)
{
    return HumanConstantIsSolvable(human) ? BodyOrientation(human, global) : QuatIdentity();
}

xform HumanComputeBodyX(const HumanConstant& human, const SkeletonPose& global)
{
    if (!HumanConstantIsSolvable(human))
        return XformIdentity();
    float3 sum(0.0f, 0.0f, 0.0f);
    float mass = 0.0f;
    for (int32_t bone = 0; bone < kHumanBodyBoneCount; ++bone)
    {
        // An absent bone adds neither position nor mass, so the result is the average over the
        // bones that exist.
        if (!Has(human, bone))
            continue;
        const float m = human.m_HumanBoneMass[bone];
        sum = sum + BoneCenter(human, global, bone) * m;
        mass += m;
    }
    xform body = XformIdentity();
    // Mass 2 at height 1 and mass 1 at height 4 give 6 / 3 = 2. With no mass the sum is kept as it
    // is, which avoids a division by zero.
    body.t = mass > 0.0f ? sum * (1.0f / mass) : sum;
    body.q = BodyOrientation(human, global);
    return body;
}

void HumanFoldMissingBoneMuscles(const HumanConstant& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    const auto fold = [m](int32_t to, int32_t from, float share) {
        for (int32_t i = 0; i < 3; ++i)
        {
            // Added to what the receiving bone already has. The source is then zeroed, so folding
            // the same pose twice moves nothing the second time.
            m[to + i] += share * m[from + i];
            m[from + i] = 0.0f;
        }
    };
    if (!Has(human, kNeck))
        fold(12, 9, 1.0f);
    // This must precede the chest fold, so that with both bones absent the upper chest's share
    // travels on. With m[3] = 0.2 and m[6] = 0.4, m[3] becomes 0.4 and then goes whole into m[0].
    if (!Has(human, kUpperChest))
        fold(3, 6, 0.5f);
    if (!Has(human, kChest))
        fold(0, 3, 1.0f);
    if (!Has(human, kLeftShoulder))
    {
        // Only a fraction of the shoulder's values reaches the upper arm: m[37] = 1 adds 0.15 to
        // m[39]. The right side repeats this nine places further on.
        m[39] += 0.15f * m[37];
        m[40] += 0.28125f * m[38];
        m[37] = m[38] = 0.0f;
    }
    if (!Has(human, kRightShoulder))
    {
        m[48] += 0.15f * m[46];
        m[49] += 0.28125f * m[47];
        m[46] = m[47] = 0.0f;
    }
}

void HumanSetBoneMuscles(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local, int32_t bone)
{
    const int32_t node = HumanBoneNode(human, bone);
    // Muscles of an absent bone are dropped here unless they were folded into another bone before.
    if (node < 0)
        return;
    const int32_t* muscles = kHumanBoneMuscles[bone];
    // A negative entry means that the bone has no muscle for that axis, which is then set to 0.
    // Columns 0, 1, 2 go to z, y, x in that order.
    const auto value = [&](int32_t column) { return muscles[column] >= 0 ? pose.m_DoFArray[muscles[column]] : 0.0f; };
    SkeletonSetDoF(*human.m_Skeleton, local, float4(value(2), value(1), value(0), 0.0f), node);
}

void HumanPoseMusclesToSkeleton(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local)
{
    // Bone 0 is left out, so its local rotation stays as the caller set it.
    for (int32_t bone = 1; bone < kHumanBodyBoneCount; ++bone)
        HumanSetBoneMuscles(human, pose, local, bone);
    // The hand kernel reads 15 consecutive entries from this address, so the finger bones must
    // stay contiguous, three per finger.
    if (human.m_HasLeftHand)
        hand::HandPoseToSkeletonPose(&human.m_HumanBoneIndex[kLeftThumbProximal], *human.m_Skeleton,
                                     pose.m_LeftHandPose, local);
    if (human.m_HasRightHand)
        hand::HandPoseToSkeletonPose(&human.m_HumanBoneIndex[kRightThumbProximal], *human.m_Skeleton,
                                     pose.m_RightHandPose, local);
}

float3 HumanGoalHintPosition(const HumanConstant& human, const SkeletonPose& global, int32_t goal)
{
    if (goal < 0 || goal >= kHumanGoalCount || !HumanConstantIsSolvable(human))
        return float3(0.0f, 0.0f, 0.0f);
    const HumanGoalBones& bones = kHumanGoalBones[goal];
    const float3& middle = P(human, global, bones.middle);
    // Goals 0 and 1 are the feet, 2 and up the hands, whose hint is the middle joint itself.
    if (goal >= 2)
        return middle;
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t end = HumanBoneNode(human, bones.end);
    const SkeletonAxes& axes = skeleton.m_AxesArray[skeleton.m_Node[end].m_AxesId];
    const float4 frame = Normalize4(QuatMul(global.m_X[end].q, QuatConj(axes.m_PostQ)));
    const float3 axis = QuatMulVec(frame, float3(0.0f, 1.0f, 0.0f));
    // The knee is offset against the foot frame's y axis by half of m_Scale, 0.5 units for a scale
    // of 1, which keeps the hint off the joint.
    return middle + axis * (-0.5f * human.m_Scale);
}

float4 HumanGoalAxisRotation(int32_t goal)
{
    // The feet share one rotation. Goal 2 is a half turn about the diagonal of x and z, goal 3 a
    // quarter turn about y.
    if (goal < 2)
        return float4(0.5f, -0.5f, 0.5f, 0.5f);
    return goal == 2 ? float4(0.707107f, 0.0f, 0.707107f, 0.0f) : float4(0.0f, 0.707107f, 0.0f, 0.707107f);
}
} // namespace animcore
