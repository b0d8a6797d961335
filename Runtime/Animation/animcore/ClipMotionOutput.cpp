/*
 * Resets, accumulates and blends the motion a clip produces for the root and the feet, and derives
 * velocities from it. A weighted mix runs in a fixed order: ClipMotionOutputZero,
 * ClipMotionOutputAdd per input, then ClipMotionOutputNormalize with the sum of the weights;
 * ClipMotionOutputBlend instead moves one finished record toward another. The same masked flag and
 * mask should go through all steps of a mix. Without masking only the root fields are handled,
 * while with it the mask selects root and feet separately.
 */
#include "Runtime/Animation/animcore/ClipMotionOutput.h"
#include <algorithm>
#include <cmath>

namespace animcore
{
namespace
{
const float4 kZero4(0.0f, 0.0f, 0.0f, 0.0f);
const float4 kOnes4(1.0f, 1.0f, 1.0f, 1.0f);

// The start value for a sum, not a usable transform: the zero quaternion lets the first input
// count in full. Scale starts at 1 because AddXform never touches it.
void ZeroXform(xform& x)
{
    x.t = ToFloat3(kZero4);
    x.q = kZero4;
    x.s = ToFloat3(kOnes4);
}

// The rotation of a weighted sum: q is turned to the accumulator's hemisphere first, so that q and
// -q add up instead of cancelling.
float4 AlignedAdd(const float4& accumulator, const float4& q, float weight)
{
    const float4 aligned = Dot4(accumulator, q) < 0.0f ? -q : q;
    return accumulator + aligned * weight;
}

// Adding to w blends in the identity rotation. A 90 degree turn about z, (0, 0, 0.707, 0.707),
// added at weight 0.5 gives (0, 0, 0.354, 0.354); with missing 0.5, w becomes 0.854 and
// normalizing yields (0, 0, 0.383, 0.924), a 45 degree turn.
float4 FillAndNormalize(float4 q, float missing)
{
    q.w += missing;
    return Normalize4(q);
}

float4 Lerp(const float4& a, const float4& b, float w) { return a + (b - a) * w; }
float3 Lerp(const float3& a, const float3& b, float w) { return a + (b - a) * w; }
float Lerp(float a, float b, float w) { return a + (b - a) * w; }

float4 RotationLerp(const float4& a, const float4& b, float w)
{
    // Of b and -b, which are the same rotation, the one nearer to a is used, so the blend takes
    // the short way round.
    const float4 aligned = Dot4(a, b) < 0.0f ? -b : b;
    return Normalize4(a + (aligned - a) * w);
}

void BlendXform(xform& a, const xform& b, float w)
{
    a.t = Lerp(a.t, b.t, w);
    a.q = RotationLerp(a.q, b.q, w);
    a.s = Lerp(a.s, b.s, w);
}

void AddXform(xform& accumulator, const xform& source, float w)
{
    accumulator.t = accumulator.t + source.t * w;
    accumulator.q = AlignedAdd(accumulator.q, source.q, w);
}

// Unmasked calls always cover the root; masked ones only when the mask has the root bit.
bool HandlesRoot(bool masked, const HumanPoseMask& mask) { return !masked || mask.Test(kMaskRootIndex); }

// One foot's fields of a motion output, and whether a mask covers that foot.
struct FootFields
{
    bool (*inMask)(const HumanPoseMask&);
    xform ClipMotionOutput::*x;
    xform ClipMotionOutput::*velocity;
    float (ClipMotionOutput::*speed)[2];
};

// Left first: the masked paths below go over the feet in this order.
const FootFields kFeet[] = {
    {&HumanPoseMaskLeftFoot, &ClipMotionOutput::leftFootX, &ClipMotionOutput::leftFootVelocity,
     &ClipMotionOutput::leftFootSpeed},
    {&HumanPoseMaskRightFoot, &ClipMotionOutput::rightFootX, &ClipMotionOutput::rightFootVelocity,
     &ClipMotionOutput::rightFootSpeed},
};

// Feet speeds do not blend: the faster of the two is kept.
void KeepFasterSpeed(float (&speed)[2], const float (&other)[2])
{
    speed[0] = std::max(speed[0], other[0]);
    speed[1] = std::max(speed[1], other[1]);
}
} // namespace

void ClipMotionOutputReset(ClipMotionOutput& record)
{
    record.deltaTime = 0.0f;
    record.gravityWeight = 0.0f;
    record.blendScalar = 0.0f;
    ClipMotionOutputResetFeet(record);
}

// Despite the name this also resets the root delta and root reference. It leaves deltaTime,
// gravityWeight and blendScalar alone, which ClipMotionOutputReset clears itself.
void ClipMotionOutputResetFeet(ClipMotionOutput& record)
{
    record.deltaPosition = kZero4;
    record.deltaRotation = QuatIdentity();
    record.leftFootX = XformIdentity();
    record.rightFootX = XformIdentity();
    record.leftFootVelocity = XformIdentity();
    record.rightFootVelocity = XformIdentity();
    record.leftFootSpeed[0] = record.leftFootSpeed[1] = 0.0f;
    record.rightFootSpeed[0] = record.rightFootSpeed[1] = 0.0f;
    record.rootReference = XformIdentity();
}

void ClipMotionSourceReset(ClipMotionSource& source)
{
    source.previousX = XformIdentity();
    source.currentX = XformIdentity();
    source.stopX = XformIdentity();
    source.startX = XformIdentity();
    source.flags[0] = source.flags[1] = 0;
}

void ClipMotionStateReset(ClipMotionState& state)
{
    for (xform& x : state.x)
        x = XformIdentity();
    state.flags[0] = state.flags[1] = 0;
}

// Prepares a record for ClipMotionOutputAdd, unlike the reset functions, whose identity rotations
// would bias the sum. deltaTime keeps its value. A masked mix needs withFeet set, since otherwise
// old foot values and blendScalar would be added to.
void ClipMotionOutputZero(ClipMotionOutput& record, bool withFeet)
{
    record.deltaPosition = kZero4;
    record.deltaRotation = kZero4;
    record.gravityWeight = 0.0f;
    ZeroXform(record.rootReference);
    if (!withFeet)
        return;
    ZeroXform(record.leftFootX);
    ZeroXform(record.rightFootX);
    ZeroXform(record.leftFootVelocity);
    ZeroXform(record.rightFootVelocity);
    record.blendScalar = 0.0f;
    record.leftFootSpeed[0] = record.leftFootSpeed[1] = 0.0f;
    record.rightFootSpeed[0] = record.rightFootSpeed[1] = 0.0f;
}

void ClipMotionOutputCopy(ClipMotionOutput& destination, const ClipMotionOutput& source, bool masked,
                          const HumanPoseMask& mask)
{
    if (HandlesRoot(masked, mask))
    {
        destination.deltaPosition = source.deltaPosition;
        destination.deltaRotation = source.deltaRotation;
        destination.gravityWeight = source.gravityWeight;
        destination.rootReference = source.rootReference;
    }
    // Feet and blendScalar belong to masked copies only; an unmasked copy leaves the destination's
    // as they were.
    if (!masked)
        return;
    for (const FootFields& foot : kFeet)
    {
        if (!foot.inMask(mask))
            continue;
        destination.*foot.x = source.*foot.x;
        destination.*foot.velocity = source.*foot.velocity;
        (destination.*foot.speed)[0] = (source.*foot.speed)[0];
        (destination.*foot.speed)[1] = (source.*foot.speed)[1];
    }
    // Depends on masking alone and is copied whichever bits the mask has.
    destination.blendScalar = source.blendScalar;
}

// Translations, rotations and scalars are summed by weight, and the foot speeds keep their
// maximum. The rotations are not unit length until ClipMotionOutputNormalize has run.
void ClipMotionOutputAdd(ClipMotionOutput& accumulator, const ClipMotionOutput& source, bool masked,
                         const HumanPoseMask& mask, float weight)
{
    if (HandlesRoot(masked, mask))
    {
        accumulator.deltaPosition = accumulator.deltaPosition + source.deltaPosition * weight;
        accumulator.deltaRotation = AlignedAdd(accumulator.deltaRotation, source.deltaRotation, weight);
        accumulator.gravityWeight += weight * source.gravityWeight;
        AddXform(accumulator.rootReference, source.rootReference, weight);
    }
    if (!masked)
        return;
    for (const FootFields& foot : kFeet)
    {
        if (!foot.inMask(mask))
            continue;
        AddXform(accumulator.*foot.x, source.*foot.x, weight);
        AddXform(accumulator.*foot.velocity, source.*foot.velocity, weight);
        KeepFasterSpeed(accumulator.*foot.speed, source.*foot.speed);
    }
    accumulator.blendScalar += weight * source.blendScalar;
}

// Translations are not rescaled, so inputs covering half the weight yield half the movement,
// matching rotations filled up with identity. The scalars become true averages: gravityWeight 1
// and 0, both at weight 0.25, sum to 0.25 and divide by 0.5 to give 0.5.
void ClipMotionOutputNormalize(ClipMotionOutput& accumulator, bool masked, const HumanPoseMask& mask, float weightSum)
{
    // The weight the inputs did not cover becomes identity rotation.
    const float missing = std::min(std::max(1.0f - weightSum, 0.0f), 1.0f);
    if (HandlesRoot(masked, mask))
    {
        accumulator.deltaRotation = FillAndNormalize(accumulator.deltaRotation, missing);
        accumulator.rootReference.q = FillAndNormalize(accumulator.rootReference.q, missing);
        // With no weight at all the sum stays as it is instead of being divided by zero.
        if (weightSum > 0.0f)
            accumulator.gravityWeight /= weightSum;
    }
    if (!masked)
        return;
    for (const FootFields& foot : kFeet)
    {
        if (!foot.inMask(mask))
            continue;
        (accumulator.*foot.x).q = FillAndNormalize((accumulator.*foot.x).q, missing);
        (accumulator.*foot.velocity).q = FillAndNormalize((accumulator.*foot.velocity).q, missing);
    }
    if (weightSum > 0.0f)
        accumulator.blendScalar /= weightSum;
}

void ClipMotionOutputBlend(ClipMotionOutput& record, const ClipMotionOutput& other, bool masked,
                           const HumanPoseMask& mask, float weight)
{
    // At full weight the record is overwritten, so foot speeds come from other even when they are
    // slower; below that the larger speed wins.
    if (weight >= 1.0f)
    {
        ClipMotionOutputCopy(record, other, masked, mask);
        return;
    }
    if (HandlesRoot(masked, mask))
    {
        record.deltaPosition = Lerp(record.deltaPosition, other.deltaPosition, weight);
        record.deltaRotation = RotationLerp(record.deltaRotation, other.deltaRotation, weight);
        record.gravityWeight = Lerp(record.gravityWeight, other.gravityWeight, weight);
        BlendXform(record.rootReference, other.rootReference, weight);
    }
    if (!masked)
        return;
    for (const FootFields& foot : kFeet)
    {
        if (!foot.inMask(mask))
            continue;
        BlendXform(record.*foot.x, other.*foot.x, weight);
        BlendXform(record.*foot.velocity, other.*foot.velocity, weight);
        KeepFasterSpeed(record.*foot.speed, other.*foot.speed);
    }
    record.blendScalar = Lerp(record.blendScalar, other.blendScalar, weight);
}

float4 DeltaXVelocity(const ClipMotionOutput& record)
{
    if (record.deltaTime == 0.0f)
        return kZero4;
    return record.deltaPosition * (1.0f / record.deltaTime);
}

namespace
{
// Odd polynomial arctangent on [-1, 1], its complement above.
float PolyAtan(float x)
{
    // The polynomial covers only [-1, 1]; beyond it atan(x) = +-pi/2 - atan(1/x). For x = 2, u is
    // 0.5, r about 0.4636, and the result 1.5708 - 0.4636 = 1.1071.
    const bool outside = std::fabs(x) > 1.0f;
    const float u = outside ? 1.0f / x : x;
    const float u2 = u * u;
    float p = 0.007862508f;
    p = p * u2 - 0.037013143f;
    p = p * u2 + 0.08387136f;
    p = p * u2 - 0.13487266f;
    p = p * u2 + 0.19881524f;
    p = p * u2 - 0.3332646f;
    p = p * u2 + 0.99999946f;
    const float r = p * u;
    if (!outside)
        return r;
    const float halfPi = 1.5707963f;
    return (x > 0.0f ? halfPi : -halfPi) - r;
}

float PolyAsin(float x)
{
    // Uses asin(x) = atan(x / sqrt(1 - x * x)). The max keeps rounding from producing the root of
    // a negative number, and a zero root means x is at an end of the range, where the quotient
    // would divide by zero.
    const float root = std::sqrt(std::max(1.0f - x * x, 0.0f));
    if (root == 0.0f)
        return x > 0.0f ? 1.5707963f : -1.5707963f;
    return PolyAtan(x / root);
}
} // namespace

// Converts the delta rotation to axis times angle per time, in radians. A 90 degree turn about z
// over 0.5 has a vector part of length 0.7071, hence an angle of 2 * 0.7854 = 1.5708 and a z
// velocity of 3.1416.
float4 DeltaXAngularVelocity(const ClipMotionOutput& record)
{
    if (record.deltaTime == 0.0f)
        return kZero4;
    const float4 q = Normalize4(record.deltaRotation);
    const float3 v(q.x, q.y, q.z);
    const float length = Length3(v);
    // An identity rotation has no axis to divide out, and its velocity is zero.
    if (length == 0.0f)
        return kZero4;
    // Rounding in the normalization can leave the length slightly above 1, outside the domain of
    // the arcsine.
    const float angle = 2.0f * PolyAsin(std::min(length, 1.0f));
    const float3 axis = v * (1.0f / length);
    const float3 omega = axis * (angle / record.deltaTime);
    return float4(omega.x, omega.y, omega.z, 0.0f);
}

xform ClipMotionOutputGetDeltaX(const ClipMotionOutput& record)
{
    xform x;
    x.t = ToFloat3(record.deltaPosition);
    x.q = record.deltaRotation;
    x.s = ToFloat3(kOnes4);
    return x;
}

void ClipMotionOutputSetDeltaPosition(ClipMotionOutput& record, const float4& position)
{
    record.deltaPosition = position;
}

// The scale of delta is dropped, as the record has no field for it; ClipMotionOutputGetDeltaX
// reports 1 in its place.
void ClipMotionOutputSetDeltaX(ClipMotionOutput& record, const xform& delta)
{
    record.deltaPosition = ToFloat4(delta.t);
    record.deltaRotation = delta.q;
}
} // namespace animcore
