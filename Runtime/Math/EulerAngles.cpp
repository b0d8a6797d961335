/*
 * Converts between Euler angles in radians and quaternions for six rotation orders. Both
 * quaternion-to-Euler routes first call ComputeEulerTerms, which reduces an order to a few
 * products and axis indices, so the code after it is the same for every order. The exact route
 * then uses the standard library, while the fast one computes all three angles in a single
 * four-lane arctangent. An unknown order gives the identity quaternion or the zero vector. The
 * input quaternion is expected to have unit length.
 */
#include "Runtime/Math/EulerAngles.h"
#include <cmath>
#include "Runtime/Math/Float4.h"

// The rightmost factor is applied first, so kOrderXYZ turns about x, then y, then z.
// ComputeEulerTerms depends on the same convention; changing a product here means changing its
// case there.
Quaternionf EulerToQuaternion(const Vector3f& angles, RotationOrder order)
{
    const float hx = angles.x * 0.5f, hy = angles.y * 0.5f, hz = angles.z * 0.5f;
    const Quaternionf qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternionf qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternionf qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    switch (order)
    {
        case kOrderXYZ: return qz * qy * qx;
        case kOrderXZY: return qy * qz * qx;
        case kOrderYZX: return qx * qz * qy;
        case kOrderYXZ: return qz * qx * qy;
        case kOrderZXY: return qy * qx * qz;
        case kOrderZYX: return qx * qy * qz;
        default: return Quaternionf::identity();
    }
}

namespace
{
// The per-order expressions shared by the exact and the fast conversion. The middle angle is
// middleSign * asin(2s); the first- and last-applied angles are atan2(y, x) of their pairs; at the
// gimbal singularity the first angle is 0 and the last one takes the singular pair.
struct EulerTerms
{
    // Half the sine of the middle angle, up to middleSign, so it lies in [-0.5, 0.5] for a unit
    // quaternion.
    float s;
    float middleSign;
    // Indices into the result vector: 0 is x, 1 is y, 2 is z.
    int firstAxis, middleAxis, lastAxis;
    float firstY, firstX;
    float lastY, lastX;
    float singularY, singularX;
};

// Returns false for an unknown order and leaves t unset, so callers must test the result before
// reading it.
bool ComputeEulerTerms(const Quaternionf& q, RotationOrder order, EulerTerms& t)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z, ww = w * w;
    const float xy = x * y, xz = x * z, xw = x * w, yz = y * z, yw = y * w, zw = z * w;
    float s;
    switch (order)
    {
        // Example: 30 degrees about y is q = (0, 0.2588, 0, 0.9659), so s = -0.25 and the middle
        // angle is -asin(-0.5) = 30 degrees. Both ordinary pairs have y = 0 and a positive x,
        // which makes the other two angles 0.
        case kOrderXYZ:
            s = xz - yw;
            t = {s, -1.0f, 0, 1, 2,
                 2.0f * (yz + xw), ww - xx - yy + zz,
                 2.0f * (xy + zw), ww + xx - yy - zz,
                 s * (xw - yz) + (yz + xw) * (xz + yw), (yz + xw) * (xw - yz) - s * (xz + yw)};
            return true;
        case kOrderXZY:
            s = xy + zw;
            t = {s, 1.0f, 0, 2, 1,
                 2.0f * (xw - yz), ww - xx + yy - zz,
                 2.0f * (yw - xz), ww + xx - yy - zz,
                 s * (yz + xw) + (xw - yz) * (xy - zw), (xw - yz) * (yz + xw) - s * (xy - zw)};
            return true;
        case kOrderYZX:
            s = xy - zw;
            t = {s, -1.0f, 1, 2, 0,
                 2.0f * (xz + yw), ww + xx - yy - zz,
                 2.0f * (yz + xw), ww - xx + yy - zz,
                 s * (yw - xz) + (xz + yw) * (xy + zw), (xz + yw) * (yw - xz) - s * (xy + zw)};
            return true;
        case kOrderYXZ:
            s = yz + xw;
            t = {s, 1.0f, 1, 0, 2,
                 2.0f * (yw - xz), ww - xx - yy + zz,
                 2.0f * (zw - xy), ww - xx + yy - zz,
                 s * (xz + yw) + (yw - xz) * (yz - xw), (yw - xz) * (xz + yw) - s * (yz - xw)};
            return true;
        // This singular pair is written with xw - yz, which is -s. Its common scale does not
        // matter, because atan2 depends only on the ratio and the signs.
        case kOrderZXY:
            s = yz - xw;
            t = {s, -1.0f, 2, 0, 1,
                 2.0f * (xy + zw), ww - xx + yy - zz,
                 2.0f * (xz + yw), ww - xx - yy + zz,
                 (xy + zw) * (yz + xw) + (xw - yz) * (xy - zw), (xw - yz) * (yz + xw) - (xy + zw) * (xy - zw)};
            return true;
        case kOrderZYX:
            s = xz + yw;
            t = {s, 1.0f, 2, 1, 0,
                 2.0f * (zw - xy), ww + xx - yy - zz,
                 2.0f * (xw - yz), ww - xx - yy + zz,
                 s * (xy + zw) + (zw - xy) * (xz - yw), (zw - xy) * (xy + zw) - s * (xz - yw)};
            return true;
        default:
            return false;
    }
}
}

Vector3f QuaternionToEuler(const Quaternionf& q, RotationOrder order)
{
    EulerTerms t;
    if (!ComputeEulerTerms(q, order, t))
        return Vector3f::zero;

    double twoS = 2.0 * (double)t.s;
    // Rounding can push 2s slightly past 1 in magnitude, where asin would return NaN.
    twoS = twoS < -1.0 ? -1.0 : (twoS > 1.0 ? 1.0 : twoS);
    Vector3f angles;
    angles[t.middleAxis] = t.middleSign * (float)std::asin(twoS);
    // Within about 0.11 degrees of +/-90 for the middle angle, both ordinary pairs shrink towards
    // (0, 0) and their atan2 becomes noise. The first and last axes then nearly coincide, so the
    // last angle carries their combined turn.
    if (std::fabs(t.s) >= 0.499999f)
    {
        angles[t.firstAxis] = 0.0f;
        angles[t.lastAxis] = std::atan2(t.singularY, t.singularX);
    }
    else
    {
        angles[t.firstAxis] = std::atan2(t.firstY, t.firstX);
        angles[t.lastAxis] = std::atan2(t.lastY, t.lastX);
    }
    return angles;
}

namespace
{
using namespace math;

// atan on [0, 1]; the odd polynomial's error stays below 7.6e-7 radians.
float4 AtanUnit(float4 t)
{
    // Horner evaluation in t squared; the final multiplication by t makes the polynomial odd.
    const float4 t2 = t * t;
    float4 p = Splat(0.007862508f);
    p = MulAdd(p, t2, Splat(-0.037013143f));
    p = MulAdd(p, t2, Splat(0.08387136f));
    p = MulAdd(p, t2, Splat(-0.13487266f));
    p = MulAdd(p, t2, Splat(0.19881524f));
    p = MulAdd(p, t2, Splat(-0.3332646f));
    p = MulAdd(p, t2, Splat(0.99999946f));
    return t * p;
}

// Reduces to atan of min/max (the 1/t form for |t| > 1), then fixes the quadrant from the signs.
float4 Atan2Fast(float4 y, float4 x)
{
    const float4 zero = Splat(0.0f);
    const float4 ax = Abs(x), ay = Abs(y);
    const float4 lo = Min(ax, ay), hi = Max(ax, ay);
    // When x and y are both 0, hi is 0 and the ratio is forced to 0, discarding the product with
    // an infinite reciprocal.
    const float4 ratio = Select(CmpGT(hi, zero), lo * Reciprocal(hi), zero);
    float4 angle = AtanUnit(ratio);
    // The complement must come before the mirroring for negative x. For y = 2, x = -1 the ratio is
    // 0.5 and the angle 0.4636; the complement gives 1.1071 and the mirroring 2.0344. Swapping the
    // two steps would give -1.1071.
    angle = Select(CmpGT(ay, ax), Splat(1.5707964f) - angle, angle);
    angle = Select(CmpLT(x, zero), Splat(3.1415927f) - angle, angle);
    return CopySign(angle, y);
}
}

Vector3f QuaternionToEulerFast(const Quaternionf& q, RotationOrder order)
{
    EulerTerms t;
    if (!ComputeEulerTerms(q, order, t))
        return Vector3f::zero;

    // Lane 0 the first angle, lane 1 the last, lane 2 the middle as asin(v) = atan(v / sqrt(1 - v^2)).
    float v = 2.0f * t.s;
    // Keeps 1 - v * v from going negative when rounding takes v past 1.
    v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    const float4 oneMinusV2 = Splat(1.0f) - Splat(v) * Splat(v);
    // (1 - v^2) times its reciprocal square root is sqrt(1 - v^2); the select supplies 0 where
    // that product would be 0 times infinity. For v = 0.5 the cosine is 0.8660, and atan2(0.5,
    // 0.8660) is 0.5236, or 30 degrees.
    const float4 cosine = Select(CmpGT(oneMinusV2, Splat(0.0f)), oneMinusV2 * ReciprocalSqrt(oneMinusV2), Splat(0.0f));
    const float c = GetLane<0>(cosine);

    // At the singularity lane 0 becomes atan2(0, 1) = 0 and lane 1 takes the singular pair.
    const bool singular = v * v >= 0.99999595f;
    const float4 ys = singular ? Set(0.0f, t.singularY, v, 0.0f) : Set(t.firstY, t.lastY, v, 0.0f);
    // The cosine is never negative, so the middle angle stays within +/-90 degrees, as with asin.
    // Lane 3 is filler: atan2(0, 1) is 0 and is not read.
    const float4 xs = singular ? Set(1.0f, t.singularX, c, 1.0f) : Set(t.firstX, t.lastX, c, 1.0f);
    const float4 angles4 = Atan2Fast(ys, xs);

    Vector3f angles;
    angles[t.firstAxis] = GetLane<0>(angles4);
    angles[t.lastAxis] = GetLane<1>(angles4);
    // The sign is applied after the arctangent, matching the exact route, because v was built from
    // the unsigned s term.
    angles[t.middleAxis] = t.middleSign * GetLane<2>(angles4);
    return angles;
}
