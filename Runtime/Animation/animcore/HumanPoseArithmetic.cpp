/*
 * Combines poses through small visitors that pair up matching transforms and values and apply a
 * lambda to each pair. Transforms combine as rotations and translations, while muscles, fingers
 * and translation values combine as plain numbers. A weighted mix must run in order:
 * HumanPoseZero, one HumanPoseAccumulate per pose, then HumanPoseFillIdentity with the sum of the
 * weights, because the rotations are not unit length in between. The masked operations differ in
 * what they do outside the mask: HumanPoseApplyMask clears it, while blend and add leave it alone.
 */
#include "Runtime/Animation/animcore/HumanPoseArithmetic.h"
#include <utility>
#include "Runtime/Animation/animcore/KernelMath.h"

namespace animcore
{
namespace
{
// Visits the root and the four goal transforms of poses side by side.
template <class F> void ForEachX(HumanPose& out, const HumanPose& a, const HumanPose& b, F f)
{
    f(out.m_RootX, a.m_RootX, b.m_RootX);
    for (int g = 0; g < kHumanGoalCount; ++g)
        f(out.m_GoalArray[g].m_X, a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X);
}

// Translation values go through f one component at a time, and each result depends only on its own
// slot, which is what lets out be one of the inputs.
template <class F> void ForEachValue(HumanPose& out, const HumanPose& a, const HumanPose& b, F f)
{
    for (int i = 0; i < kHumanMuscleCount; ++i)
        out.m_DoFArray[i] = f(a.m_DoFArray[i], b.m_DoFArray[i]);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = f(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
        out.m_RightHandPose.m_DoFArray[i] = f(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
    {
        const float3& x = a.m_TDoFArray[i];
        const float3& y = b.m_TDoFArray[i];
        float3& o = out.m_TDoFArray[i];
        o = float3(f(x.x, y.x), f(x.y, y.y), f(x.z, y.z));
    }
}

float3 MirrorT(const float3& t) { return float3(-t.x, t.y, t.z); }
// Reflecting across the plane x = 0 keeps the x part of a rotation axis and reverses y and z at
// the same angle, matching the negated x in MirrorT.
float4 MirrorQ(const float4& q) { return float4(q.x, -q.y, -q.z, q.w); }

void ResetX(xform& x) { x = XformIdentity(); }
} // namespace

void HumanPoseCompose(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachX(out, a, b, [](xform& o, const xform& x, const xform& y) { o = XformMul(x, y); });
    ForEachValue(out, a, b, [](float x, float y) { return x + y; });
}

// The offset is expressed in b's frame: with b unrotated, translations 5 and 3 give 2, and turning
// b turns that offset the opposite way. Scale takes no part, and the result has identity scale.
void HumanPoseDifference(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ForEachX(out, a, b, [](xform& o, const xform& x, const xform& y) {
        const float4 inverse = QuatConj(y.q);
        xform r = XformIdentity();
        r.t = QuatMulVec(inverse, x.t - y.t);
        r.q = QuatMul(inverse, x.q);
        o = r;
    });
    ForEachValue(out, a, b, [](float x, float y) { return x - y; });
}

void HumanPoseScale(HumanPose& out, const HumanPose& a, float weight)
{
    ForEachX(out, a, a, [weight](xform& o, const xform& x, const xform&) {
        xform r = XformIdentity();
        r.t = x.t * weight;
        // The rotation needs QuatWeight because multiplying the four components would change the
        // quaternion's length, not its angle. The weight is not clamped.
        r.q = QuatWeight(x.q, weight);
        o = r;
    });
    ForEachValue(out, a, a, [weight](float x, float) { return x * weight; });
}

// Trades left for right in place. For unit rotations a second call restores the pose up to
// rounding, since signs, swaps and half turns all cancel.
void HumanPoseMirror(HumanPose& pose)
{
    // Muscles 0 to 8 are three trunk bones with three muscles each; the first of each triple is
    // unaffected by side, the other two change sign.
    static const float kSpineSigns[3] = {1.0f, -1.0f, -1.0f};
    for (int i = 0; i < 9; ++i)
        pose.m_DoFArray[i] *= kSpineSigns[i % 3];
    static const float kHeadSigns[12] = {1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int i = 0; i < 12; ++i)
        pose.m_DoFArray[9 + i] *= kHeadSigns[i];
    // Arm muscles 37..45 trade with 46..54, and leg muscles 21..28 with 29..36 below. They need no
    // sign change, and the ranges must match kHumanBoneMuscles.
    for (int i = 0; i < 9; ++i)
        std::swap(pose.m_DoFArray[37 + i], pose.m_DoFArray[46 + i]);
    for (int i = 0; i < 8; ++i)
        std::swap(pose.m_DoFArray[21 + i], pose.m_DoFArray[29 + i]);

    // Only the transforms trade places; goal weights and hints stay with their original side.
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        xform& x = pose.m_GoalArray[g].m_X;
        x.t = MirrorT(x.t);
        x.q = MirrorQ(x.q);
        // Feet turn 180 degrees about y and hands about z. The factor is on the right, so the turn
        // is about the goal's own axis, and the root gets none.
        const float4 halfTurn = g < 2 ? float4(0.0f, 1.0f, 0.0f, 0.0f) : float4(0.0f, 0.0f, 1.0f, 0.0f);
        x.q = Normalize4(QuatMul(x.q, halfTurn));
    }
    pose.m_RootX.t = MirrorT(pose.m_RootX.t);
    pose.m_RootX.q = MirrorQ(pose.m_RootX.q);

    for (int i = 0; i < kHandDoFCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
    for (int i = 0; i < kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = MirrorT(pose.m_TDoFArray[i]);
    // Slots follow kHumanTDoFBone: arms at 13..16 and 17..20, legs at 5..8 and 9..12. Slots 0..4
    // lie on the midline and are only reflected.
    for (int i = 0; i < 4; ++i)
    {
        std::swap(pose.m_TDoFArray[13 + i], pose.m_TDoFArray[17 + i]);
        std::swap(pose.m_TDoFArray[5 + i], pose.m_TDoFArray[9 + i]);
    }
}

void HumanPoseZero(HumanPose& pose)
{
    ForEachX(pose, pose, pose, [](xform& o, const xform&, const xform&) {
        o.t = float3(0.0f, 0.0f, 0.0f);
        // An all-zero quaternion is an empty sum, not a rotation, so the pose is unusable until
        // HumanPoseFillIdentity has normalised it.
        o.q = float4(0.0f, 0.0f, 0.0f, 0.0f);
        o.s = XformIdentity().s;
    });
    ForEachValue(pose, pose, pose, [](float, float) { return 0.0f; });
}

void HumanPoseAccumulate(HumanPose& accumulator, const HumanPose& pose, float weight)
{
    ForEachX(accumulator, accumulator, pose, [weight](xform& o, const xform&, const xform& p) {
        o.t = o.t + p.t * weight;
        // q and -q are the same rotation, so the sign is aligned first; otherwise two nearly equal
        // rotations could cancel in the sum. Scale is not accumulated and stays at the identity
        // set by HumanPoseZero.
        o.q = o.q + AlignSign(o.q, p.q) * weight;
    });
    ForEachValue(accumulator, accumulator, pose, [weight](float a, float p) { return a + p * weight; });
}

// Missing weight counts as identity rotation: a sum of 0.75 adds 0.25 to w, and a sum of 0 gives
// exactly identity instead of normalising a zero vector. Translations and values need no such
// step, as their missing share is zero. weightSum must not be null.
void HumanPoseFillIdentity(HumanPose& pose, const float* weightSum)
{
    const float m = Clamp(1.0f - *weightSum, 0.0f, 1.0f);
    ForEachX(pose, pose, pose,
             [m](xform& o, const xform&, const xform&) { o.q = Normalize4(o.q + float4(0.0f, 0.0f, 0.0f, m)); });
}

void HumanPoseApplyMask(HumanPose& pose, const HumanPoseMask& mask)
{
    if (!mask.Test(kMaskRootIndex))
        ResetX(pose.m_RootX);
    for (int g = 0; g < kHumanGoalCount; ++g)
        if (!mask.Test(kMaskGoalStartIndex + g))
            ResetX(pose.m_GoalArray[g].m_X);
    for (int i = 0; i < kHumanMuscleCount; ++i)
        if (!mask.Test(kMaskDoFStartIndex + i))
            pose.m_DoFArray[i] = 0.0f;
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        if (!mask.Test(kMaskLeftHand))
            pose.m_LeftHandPose.m_DoFArray[i] = 0.0f;
        if (!mask.Test(kMaskRightHand))
            pose.m_RightHandPose.m_DoFArray[i] = 0.0f;
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
        if (!mask.Test(kMaskTDoFStartIndex + i))
            pose.m_TDoFArray[i] = float3(0.0f, 0.0f, 0.0f);
}

namespace
{
// Runs value(a&, b) on every selected value and x(a&, b) on every selected transform.
template <class X, class V>
void ForEachMasked(HumanPose& pose, const HumanPose& other, const HumanPoseMask& mask, X x, V value)
{
    if (mask.Test(kMaskRootIndex))
        x(pose.m_RootX, other.m_RootX);
    for (int g = 0; g < kHumanGoalCount; ++g)
        if (mask.Test(kMaskGoalStartIndex + g))
            x(pose.m_GoalArray[g].m_X, other.m_GoalArray[g].m_X);
    for (int i = 0; i < kHumanMuscleCount; ++i)
        if (mask.Test(kMaskDoFStartIndex + i))
            value(pose.m_DoFArray[i], other.m_DoFArray[i]);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        if (mask.Test(kMaskLeftHand))
            value(pose.m_LeftHandPose.m_DoFArray[i], other.m_LeftHandPose.m_DoFArray[i]);
        if (mask.Test(kMaskRightHand))
            value(pose.m_RightHandPose.m_DoFArray[i], other.m_RightHandPose.m_DoFArray[i]);
    }
    for (int i = 0; i < kHumanTDoFCount; ++i)
        if (mask.Test(kMaskTDoFStartIndex + i))
        {
            value(pose.m_TDoFArray[i].x, other.m_TDoFArray[i].x);
            value(pose.m_TDoFArray[i].y, other.m_TDoFArray[i].y);
            value(pose.m_TDoFArray[i].z, other.m_TDoFArray[i].z);
        }
}
} // namespace

void HumanPoseBlendMasked(HumanPose& pose, const HumanPose& other, const HumanPoseMask& mask, float weight)
{
    // Written as a negated test so that a NaN weight also returns without touching the pose.
    if (!(weight > 0.0f))
        return;
    // From 1 upwards the selected parts are copied exactly, which avoids rounding and keeps the
    // blend from overshooting.
    if (weight >= 1.0f)
    {
        ForEachMasked(
            pose, other, mask, [](xform& a, const xform& b) { a = b; }, [](float& a, float b) { a = b; });
        return;
    }
    ForEachMasked(
        pose, other, mask,
        [weight](xform& a, const xform& b) {
            a.t = Lerp3(a.t, b.t, weight);
            // A normalised linear blend along the shorter way round. Plain values blend alike: 0.2
            // towards 0.6 at weight 0.25 gives 0.15 + 0.15 = 0.3.
            a.q = Normalize4(a.q + (AlignSign(a.q, b.q) - a.q) * weight);
            a.s = Lerp3(a.s, b.s, weight);
        },
        [weight](float& a, float b) { a = (1.0f - weight) * a + weight * b; });
}

void HumanPoseAddMasked(HumanPose& pose, const HumanPose& other, const HumanPoseMask& mask, float weight)
{
    if (!(weight > 0.0f))
        return;
    ForEachMasked(
        pose, other, mask,
        [weight](xform& a, const xform& b) {
            // The translation is added first because it must be turned by the rotation from before
            // this layer. The weight has no upper limit here: 2 adds the layer twice.
            a.t = a.t + QuatMulVec(a.q, b.t * weight * a.s);
            a.q = QuatMul(a.q, QuatWeight(b.q, weight));
        },
        [weight](float& a, float b) { a += weight * b; });
}
} // namespace animcore
