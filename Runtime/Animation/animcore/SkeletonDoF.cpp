/*
 * Converts a bone's local rotation into normalised values and back through its limit frame, and
 * uses this to move twist along a limb. Reading goes from local rotation to limit space, then to
 * angles in radians, then to values scaled by the limits; writing runs the same steps backwards,
 * so the two directions have to change together. The twist functions note the child's rotation
 * relative to the upper bone's parent, alter the upper bone in the local pose, then rederive the
 * child so its orientation stays put. The global pose they take is working space that they
 * overwrite.
 */
#include "Runtime/Animation/animcore/SkeletonDoF.h"
#include <cmath>
#include "Runtime/Animation/animcore/HumanTraits.h"
#include "Runtime/Animation/animcore/KernelMath.h"

namespace animcore
{
namespace
{
const SkeletonAxes* NodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node[node].m_AxesId;
    return axes >= 0 ? &skeleton.m_AxesArray[axes] : nullptr;
}

// Half-angle tangents. GuardW keeps them finite at a half turn, where w is 0.
float3 Tangents(const float4& k)
{
    const float w = GuardW(k.w);
    return float3(k.x / w, k.y / w, k.z / w);
}

float Lane(const float4& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Each side of zero is scaled by its own limit, without clamping: with limits -0.5 and 1.0, an
// angle of 0.25 gives 0.25, -0.25 gives -0.5 and 2.0 gives 2.0. A zero limit on the angle's side
// gives 0; a limit of the opposite sign passes the angle through unscaled.
float NormalizeAngle(float a, float minimum, float maximum)
{
    if (a >= 0.0f)
        return maximum > 0.0f ? a / maximum : (maximum < 0.0f ? a : 0.0f);
    return minimum < 0.0f ? -a / minimum : (minimum > 0.0f ? a : 0.0f);
}

// The branches mirror NormalizeAngle, so an unscaled angle passes through here too; -0.5 with a
// minimum of -0.5 becomes -0.25 again.
float DenormalizeValue(float v, float minimum, float maximum)
{
    if (v >= 0.0f)
        return maximum > 0.0f ? v * maximum : (maximum < 0.0f ? v : 0.0f);
    return minimum < 0.0f ? -(minimum * v) : (minimum > 0.0f ? v : 0.0f);
}

// Euler angles (x, y, z) of k = qz(z) qy(y) qx(x).
float3 EulerXYZ(const float4& k)
{
    const float x = std::atan2(2.0f * (k.w * k.x + k.y * k.z), 1.0f - 2.0f * (k.x * k.x + k.y * k.y));
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float y = std::asin(Clamp(2.0f * (k.w * k.y - k.z * k.x), -1.0f, 1.0f));
    const float z = std::atan2(2.0f * (k.w * k.z + k.x * k.y), 1.0f - 2.0f * (k.y * k.y + k.z * k.z));
    return float3(x, y, z);
}

// The bone axis: the image of x under r x post.
float3 BoneAxis(const SkeletonAxes& axes, const float4& r)
{
    return QuatMulVec(QuatMul(r, axes.m_PostQ), float3(1.0f, 0.0f, 0.0f));
}

int32_t Parent(const Skeleton& skeleton, int32_t node) { return skeleton.m_Node[node].m_ParentId; }
} // namespace

// The local rotation m_PreQ x conj(m_PostQ) maps to the identity, so in that pose all three values
// read 0.
float4 AxesToLimitSpace(const SkeletonAxes& axes, const float4& q)
{
    return Normalize4(QuatMul(QuatMul(QuatConj(axes.m_PreQ), q), axes.m_PostQ));
}

float4 AxesFromLimitSpace(const SkeletonAxes& axes, const float4& k)
{
    return Normalize4(QuatMul(QuatMul(axes.m_PreQ, k), QuatConj(axes.m_PostQ)));
}

float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    const float4& q = local.m_X[node].q;
    const SkeletonAxes* axes = NodeAxes(skeleton, node);
    // Without a limit frame the values are plain half-angle tangents, which SkeletonSetDoF undoes
    // by normalising (x, y, z, 1).
    if (axes == nullptr)
        return q * (1.0f / GuardW(q.w));
    const float4 k = AxesToLimitSpace(*axes, q);
    float a[3];
    if (axes->m_Type == kAxesEuler)
    {
        const float3 e = EulerXYZ(k);
        a[0] = e.x;
        a[1] = e.y;
        a[2] = e.z;
    }
    else
    {
        const float3 t = Tangents(k);
        float s[3] = {t.x, t.y, t.z};
        const float d = 1.0f + t.x * t.x;
        // Solves the products built in SkeletonSetDoF for y and z. For swing after twist, x = 1, y
        // = 0.5, z = 0 is stored as (1, 0.5, -0.5, 1); here d = 2, so y = (0.5 + 0.5) / 2 = 0.5
        // and z = (-0.5 + 0.5) / 2 = 0.
        if (axes->m_Type == kAxesSwingTwist)
        {
            s[1] = (t.y - t.z * t.x) / d;
            s[2] = (t.z + t.y * t.x) / d;
        }
        else if (axes->m_Type == kAxesTwistSwing)
        {
            s[1] = (t.y + t.z * t.x) / d;
            s[2] = (t.z - t.y * t.x) / d;
        }
        // The signs apply after swing and twist are separated; SkeletonSetDoF applies them before
        // combining the two.
        for (int i = 0; i < 3; ++i)
            a[i] = 2.0f * std::atan(Lane(axes->m_Sgn, i) < 0.0f ? -s[i] : s[i]);
    }
    float v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = NormalizeAngle(a[i], Lane(axes->m_LimitMin, i), Lane(axes->m_LimitMax, i));
    return float4(v[0], v[1], v[2], 0.0f);
}

void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& local, const float4& values, int32_t node)
{
    const SkeletonAxes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        local.m_X[node].q = Normalize4(float4(values.x, values.y, values.z, 1.0f));
        return;
    }
    float a[3];
    for (int i = 0; i < 3; ++i)
        a[i] = DenormalizeValue(Lane(values, i), Lane(axes->m_LimitMin, i), Lane(axes->m_LimitMax, i));
    float4 k;
    if (axes->m_Type == kAxesEuler)
    {
        float sx, cx, sy, cy, sz, cz;
        // A quaternion holds half angles, hence the 0.5; the other factor turns radians into
        // turns.
        SinCosTurns(a[0] * 0.5f * 0.15915494f, sx, cx);
        SinCosTurns(a[1] * 0.5f * 0.15915494f, sy, cy);
        SinCosTurns(a[2] * 0.5f * 0.15915494f, sz, cz);
        k = QuatMul(QuatMul(float4(0.0f, 0.0f, sz, cz), float4(0.0f, sy, 0.0f, cy)), float4(sx, 0.0f, 0.0f, cx));
    }
    else
    {
        float t[3];
        for (int i = 0; i < 3; ++i)
        {
            // WrapHalfAngle stops just short of a quarter turn, so the tangent stays finite.
            t[i] = HalfAngleTan(WrapHalfAngle(a[i]));
            if (Lane(axes->m_Sgn, i) < 0.0f)
                t[i] = -t[i];
        }
        const float x = t[0], y = t[1], z = t[2];
        // Swing (0, y, z, 1) times twist (x, 0, 0, 1) gives the cross terms +zx and -yx; the
        // reverse order flips their signs.
        if (axes->m_Type == kAxesSwingTwist)
            k = Normalize4(float4(x, y + z * x, z - y * x, 1.0f));
        else if (axes->m_Type == kAxesTwistSwing)
            k = Normalize4(float4(x, y - z * x, z + y * x, 1.0f));
        else
            k = Normalize4(float4(x, y, z, 1.0f));
    }
    local.m_X[node].q = AxesFromLimitSpace(*axes, k);
}

float4 SkeletonKeepAxis(const Skeleton& skeleton, const float4& oldRotation, float4& newRotation, int32_t node,
                        const float4& fallback)
{
    const SkeletonAxes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
        return fallback;
    // The arc is applied on the left, in the space of the bone's parent, where both axes are
    // measured.
    newRotation = QuatMul(QuatArc(BoneAxis(*axes, newRotation), BoneAxis(*axes, oldRotation)), newRotation);
    return newRotation;
}

void HumanTwistShare(const HumanConstant& human, SkeletonPose& local, SkeletonPose& global, int32_t boneA,
                     int32_t boneB, float weight)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t a = HumanBoneNode(human, boneA);
    const int32_t b = HumanBoneNode(human, boneB);
    // With the parent at identity, the chain yields rotations relative to a's parent. Bone a must
    // therefore not be the root, whose parent index is -1.
    global.m_X[Parent(skeleton, a)].q = QuatIdentity();
    SkeletonPoseGlobalRotationChain(skeleton, local, global, b, a);
    const float4 globalB = global.m_X[b].q;
    // Copied by value, because SkeletonSetDoF overwrites this rotation before SkeletonKeepAxis
    // needs it.
    const float4 oldA = local.m_X[a].q;
    float4 v = SkeletonGetDoF(skeleton, local, a);
    // With weight 0.25, a twist value of 0.8 drops to 0.2 and the child's local rotation takes up
    // the rest.
    v.x *= weight;
    SkeletonSetDoF(skeleton, local, v, a);
    // For kAxesTangents and kAxesTwistSwing, changing x can also swing the bone, so its old
    // direction is restored.
    SkeletonKeepAxis(skeleton, oldA, local.m_X[a].q, a, local.m_X[a].q);
    SkeletonPoseGlobalRotationChain(skeleton, local, global, b, a);
    // Putting b's earlier rotation back before deriving its local one is what hands it the twist
    // taken from a.
    global.m_X[b].q = globalB;
    SkeletonPoseLocalRotationChain(skeleton, global, local, b, b);
}

void HumanApplyTwists(const HumanConstant& human, SkeletonPose& pose, SkeletonPose& work)
{
    if (!HumanConstantIsSolvable(human))
        return;
    struct Pair
    {
        int32_t a, b;
        float weight;
    };
    // In each limb the lower pair comes first, so twist that the upper bone then passes down stays
    // in the lower bone. In the other order, part of it would be passed on to the hand or foot.
    const Pair pairs[8] = {{kLeftLowerArm, kLeftHand, human.m_ForeArmTwist},
                           {kLeftUpperArm, kLeftLowerArm, human.m_ArmTwist},
                           {kRightLowerArm, kRightHand, human.m_ForeArmTwist},
                           {kRightUpperArm, kRightLowerArm, human.m_ArmTwist},
                           {kLeftLowerLeg, kLeftFoot, human.m_LegTwist},
                           {kLeftUpperLeg, kLeftLowerLeg, human.m_UpperLegTwist},
                           {kRightLowerLeg, kRightFoot, human.m_LegTwist},
                           {kRightUpperLeg, kRightLowerLeg, human.m_UpperLegTwist}};
    for (const Pair& pair : pairs)
        HumanTwistShare(human, pose, work, pair.a, pair.b, pair.weight);
}

void HumanEndTwistRelax(const HumanConstant& human, SkeletonPose& local, SkeletonPose& global, int32_t middle,
                        int32_t end, int32_t iterations, float toleranceDegrees)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t m = HumanBoneNode(human, middle);
    const int32_t e = HumanBoneNode(human, end);
    const SkeletonAxes* endAxes = NodeAxes(skeleton, e);
    if (endAxes == nullptr)
        return;
    global.m_X[Parent(skeleton, m)].q = QuatIdentity();
    SkeletonPoseGlobalRotationChain(skeleton, local, global, e, m);
    // The end bone's orientation to preserve; each pass changes only how it is split between
    // middle and end.
    const float4 globalE = global.m_X[e].q;
    const float4 oldM = local.m_X[m].q;
    for (int32_t i = 0; i < iterations; ++i)
    {
        const float4 k = AxesToLimitSpace(*endAxes, local.m_X[e].q);
        const float angle = std::fabs(2.0f * std::atan(k.x / GuardW(k.w))) * 57.29578f;
        if (angle < toleranceDegrees || (i >= 2 && angle > 360.0f))
            break;
        float4 reference;
        // The first pass aims for the end's zero pose; later passes keep the end's current swing
        // and drop only its twist.
        if (i == 0)
            reference = Normalize4(QuatMul(endAxes->m_PreQ, QuatConj(endAxes->m_PostQ)));
        else
        {
            const float3 t = Tangents(k);
            const float d = 1.0f + t.x * t.x;
            reference = AxesFromLimitSpace(*endAxes,
                                           Normalize4(float4(0.0f, (t.y - t.z * t.x) / d, (t.z + t.y * t.x) / d, 1.0f)));
        }
        local.m_X[e].q = reference;
        // Solves middle x reference = globalE for an end directly below the middle.
        local.m_X[m].q = Normalize4(QuatMul(globalE, QuatConj(reference)));
        // The solved rotation may point the middle bone elsewhere; turning it back leaves only its
        // twist changed, and the end's local rotation absorbs the remainder, which the next pass
        // measures.
        SkeletonKeepAxis(skeleton, oldM, local.m_X[m].q, m, local.m_X[m].q);
        SkeletonPoseGlobalRotationChain(skeleton, local, global, e, m);
        global.m_X[e].q = globalE;
        SkeletonPoseLocalRotationChain(skeleton, global, local, e, e);
    }
}
} // namespace animcore
