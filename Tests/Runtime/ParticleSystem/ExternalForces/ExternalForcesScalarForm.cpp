/*
 * Applies one force field to a range of particles, one particle at a time, and leaves the result
 * in their velocities. Each position is taken into field space, optionally tilted by a random
 * rotation of its own, and tested against the shape; particles outside are left alone. For the
 * rest, force, gravity, orbit, flow and drag act in this order, each on the velocity the one
 * before it left, so the blocks can't be swapped. Random values derive from the particle's seed,
 * so they repeat from call to call.
 */
#include "Tests/Runtime/ParticleSystem/ExternalForces/ExternalForcesScalarForm.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
struct V3
{
    float x, y, z;
};

// Takes one lane of Lane4ReciprocalSqrt, so results carry that function's precision, not that of
// std::sqrt. The callers keep zero away from it.
float InvSqrt(float q)
{
    return Lane4ReciprocalSqrt(Lane4Splat(q))[0];
}

V3 Normalized(V3 v)
{
    const float q = v.x * v.x + v.y * v.y + v.z * v.z;
    // Near-zero vectors become zero instead of being blown up, so a particle at the very centre
    // gets no direction.
    const float s = q > 1e-30f ? InvSqrt(q) : 0.0f;
    return V3{v.x * s, v.y * s, v.z * s};
}

// Uses the upper 3x3 part only; positions need column 3 added afterwards, directions don't.
V3 Rotate(const Matrix4x4f& m, V3 v)
{
    return V3{m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
              m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
              m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z};
}

// Keeps the low 23 bits and scales them by the value RandomUnitFromWord gives for the word 1.
float Unit(uint32_t v)
{
    return static_cast<float>(v & 0x7FFFFFu) * RandomUnitFromWord(1u);
}

// Cosine of n full turns by polynomial; passing n - 0.25 gives the sine. f is a quarter minus the
// distance from n to the nearest whole turn, so the polynomial only has to be a sine on -0.25 to
// 0.25. For n = 0, f is 0.25 and the result about 1; for n = 0.25, f is 0 and so is the result.
float Turn(float n)
{
    uint32_t bits;
    std::memcpy(&bits, &n, sizeof(bits));
    const uint32_t bigBits = 0x4B000000u | (bits & 0x80000000u);
    float big;
    std::memcpy(&big, &bigBits, sizeof(big));
    // Adding and subtracting 2^23 with n's sign rounds n to a whole number, since floats have no
    // fraction bits at that size. The brackets matter: reordered, the two would cancel.
    const float f = 0.25f - std::fabs(n - ((n + big) - big));
    const float b = f * f;
    return f * ((6.283185f - 41.34166f * b) + b * b * (81.60182f - 76.56862f * b) + b * b * b * b * 39.657032f);
}

float Curve(const MinMaxCurve& curve, float t, uint32_t seed, uint32_t offset)
{
    // Only the two-valued modes use a random number; the others get 0.
    const bool draws = curve.GetMode() == kMinMaxCurveTwoScalars || curve.GetMode() == kMinMaxCurveTwoCurves;
    return curve.Evaluate(t, draws ? RandomFromSeed(seed + offset) : 0.0f);
}
} // namespace

// Covers the indices from first up to but not including end. dt scales force and drag only;
// gravity, orbit and flow use the multiplier without it.
void ForceFieldOneByOne(int shape, ParticleStorage& p, size_t first, size_t end, const Matrix4x4f& simToField,
                        const Matrix4x4f& fieldToSim, const ForceFieldData& d, float dt, float multiplier)
{
    const float span = d.rangeEnd - d.rangeStart;
    const float tiltX = d.randomTilt.x * 6.2831855f, tiltY = d.randomTilt.y * 6.2831855f;
    const bool tilted = tiltX > 0.000001f || tiltY > 0.000001f;
    const ParticleFloatArray* sizes = p.usesCurrentSize ? p.currentSize : p.startSize;
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t seed = p.randomSeed[i];
        const V3 local = {p.position[0][i], p.position[1][i], p.position[2][i]};
        const V3 l = {Rotate(simToField, local).x + simToField.Get(0, 3), Rotate(simToField, local).y + simToField.Get(1, 3),
                      Rotate(simToField, local).z + simToField.Get(2, 3)};
        float c1 = 1.0f, s1 = 0.0f, c2 = 1.0f, s2 = 0.0f;
        V3 q = l;
        if (tilted)
        {
            // The 2 pi factor from above is divided out again, since Turn counts in turns: a
            // randomTilt of 0.5 and a draw of 1 give 0.25 turn.
            const float n1 = (RandomFromSeed(seed + 0xEEF627ABu) - 0.5f) * tiltX * 0.15915494f;
            const float n2 = (RandomFromSeed(seed + 0x89375938u) - 0.5f) * tiltY * 0.15915494f;
            c1 = Turn(n1);
            s1 = Turn(n1 - 0.25f);
            c2 = Turn(n2);
            s2 = Turn(n2 - 0.25f);
            // Turns about z by the second angle, then about x by the first.
            q = V3{c2 * l.x - s2 * l.y, c1 * s2 * l.x + c1 * c2 * l.y - s1 * l.z, s1 * s2 * l.x + s1 * c2 * l.y + c1 * l.z};
        }
        // The transpose of that rotation, which is its inverse; without tilt it changes nothing.
        auto untilt = [&](V3 v) {
            return V3{c2 * v.x + c1 * s2 * v.y + s1 * s2 * v.z, -s2 * v.x + c1 * c2 * v.y + s1 * c2 * v.z,
                      -s1 * v.y + c1 * v.z};
        };
        // Distance in the shape's own measure: the largest coordinate for a box, the distance from
        // the y axis for a cylinder, from the centre otherwise.
        float k;
        bool outside = false;
        auto root = [](float a) { return a > 0.0f ? a * InvSqrt(a) : 0.0f; };
        if (shape == kForceFieldBox)
            k = std::max(std::max(std::fabs(q.x), std::fabs(q.y)), std::fabs(q.z));
        else if (shape == kForceFieldCylinder)
        {
            // The end caps themselves count as outside, while both range limits below count as
            // inside.
            outside = std::fabs(q.y) >= d.cylinderLength * 0.5f;
            k = root(q.x * q.x + q.z * q.z);
        }
        else
        {
            outside = shape == kForceFieldHemisphere && q.y < 0.0f;
            k = root(q.x * q.x + q.y * q.y + q.z * q.z);
        }
        outside = outside || k > d.rangeEnd || k < d.rangeStart;
        if (outside)
            continue;
        // Place between the range limits, 0 to 1, at which the curves are sampled. With limits 1
        // and 3 and k = 2: (2/3 - 1/3) * 3/2 = 0.5. Equal limits give 1, which avoids dividing by
        // a zero span.
        const float t = span == 0.0f ? 1.0f
                                     : std::max((std::min(k, d.rangeEnd) * (1.0f / d.rangeEnd) - d.rangeStart / d.rangeEnd) *
                                                    (d.rangeEnd / span),
                                                0.0f);
        V3 v = {p.velocity[0][i], p.velocity[1][i], p.velocity[2][i]};
        if (d.forceX.GetScalar() != 0.0f || d.forceY.GetScalar() != 0.0f || d.forceZ.GetScalar() != 0.0f)
        {
            // Spreads the seed into four words and takes three xorshift outputs, so each axis gets
            // its own draw.
            uint32_t x = seed + 0x49CA3FC1u, y = x * 0x6C078965u + 1u, z = y * 0x6C078965u + 1u, w = z * 0x6C078965u + 1u;
            const uint32_t ax = x ^ (x << 11), ay = y ^ (y << 11), az = z ^ (z << 11);
            const uint32_t o1 = w ^ (w >> 19) ^ ax ^ (ax >> 8);
            const uint32_t o2 = o1 ^ (o1 >> 19) ^ ay ^ (ay >> 8);
            const uint32_t o3 = o2 ^ (o2 >> 19) ^ az ^ (az >> 8);
            const V3 f = {d.forceX.Evaluate(t, Unit(o1)), d.forceY.Evaluate(t, Unit(o2)), d.forceZ.Evaluate(t, Unit(o3))};
            const V3 w3 = Rotate(fieldToSim, f);
            const float a = dt * multiplier;
            v = V3{v.x + a * w3.x, v.y + a * w3.y, v.z + a * w3.z};
        }
        if (d.gravityStrength.GetScalar() != 0.0f)
        {
            // Points away from the centre, or from the axis for a cylinder, whose height is
            // dropped.
            const V3 dir = Normalized(Rotate(fieldToSim, untilt(V3{q.x, shape == kForceFieldCylinder ? 0.0f : q.y, q.z})));
            // The minus makes a positive strength pull inwards.
            const float amount = -(Curve(d.gravityStrength, t, seed, 0xF04DBBABu) * multiplier);
            // Near the inner limit the direction flips to outwards: with start 0, span 2 and
            // fraction 0.25 that is k below 0.5.
            const float sign = k < d.rangeStart + span * d.gravityReverseFraction ? -1.0f : 1.0f;
            v = V3{v.x + dir.x * sign * amount, v.y + dir.y * sign * amount, v.z + dir.z * sign * amount};
        }
        if (d.orbitSpeed.GetScalar() != 0.0f && d.orbitBlend.GetScalar() != 0.0f)
        {
            const float s = Curve(d.orbitSpeed, t, seed, 0xBFB09356u) * multiplier;
            const float blend = Curve(d.orbitBlend, t, seed, 0xA12A3ABAu) * multiplier;
            // Perpendicular to the offset from the y axis, so particles circle that axis.
            const V3 dir = Normalized(Rotate(fieldToSim, untilt(V3{q.z, 0.0f, -q.x})));
            // Moves the velocity part of the way to the target: with blend 0.25, 4 towards 0
            // becomes 3.
            v = V3{v.x + blend * (s * dir.x - v.x), v.y + blend * (s * dir.y - v.y), v.z + blend * (s * dir.z - v.z)};
        }
        if (!d.flowVoxels.empty() && d.flowBlend.GetScalar() > 0.0f)
        {
            const int32_t size[3] = {d.flowWidth, d.flowHeight, d.flowDepth};
            const float coords[3] = {q.x, q.y, q.z};
            int32_t index = 0, stride = 1;
            for (int axis = 0; axis < 3; ++axis)
            {
                // Maps -rangeEnd to rangeEnd onto the grid: with rangeEnd 2 and 4 cells,
                // coordinate 1 lands on 3.
                const float cell = (coords[axis] * (0.5f / d.rangeEnd) + 0.5f) * static_cast<float>(size[axis]);
                // The upper limit is tested before the cast, since a float too large for int32_t
                // can't be converted.
                const int32_t whole = cell >= static_cast<float>(size[axis]) ? size[axis] - 1
                                                                             : static_cast<int32_t>(std::max(cell, 0.0f));
                // x runs fastest, then y, then z: cell (1, 0, 3) of a 2 x 1 x 4 grid is 1 + 3 * 2
                // = 7.
                index += std::min(std::max(whole, 0), size[axis] - 1) * stride;
                stride *= size[axis];
            }
            const ColorRGBAf& voxel = d.flowVoxels[static_cast<size_t>(index)];
            const V3 target = Rotate(fieldToSim, V3{voxel.r, voxel.g, voxel.b});
            const float s = Curve(d.flowSpeed, t, seed, 0x06539BFFu);
            const float blend = Curve(d.flowBlend, t, seed, 0x011BBAF4u) * multiplier;
            v = V3{v.x + blend * (s * target.x - v.x), v.y + blend * (s * target.y - v.y),
                   v.z + blend * (s * target.z - v.z)};
        }
        if (d.drag.GetScalar() != 0.0f)
        {
            const float drag = Curve(d.drag, t, seed, 0x653AECF2u);
            const V3 animated = {p.animatedVelocity[0][i], p.animatedVelocity[1][i], p.animatedVelocity[2][i]};
            // Drag slows the whole motion, animated part included; that part is taken off again at
            // the end because velocity stores only the rest.
            const V3 total = {v.x + animated.x, v.y + animated.y, v.z + animated.z};
            const float q2 = total.x * total.x + total.y * total.y + total.z * total.z;
            const float inverse = q2 > 0.0f ? InvSqrt(q2) : 0.0f;
            const float speed = q2 * inverse;
            float area = 1.0f;
            if (d.dragScalesWithSize)
            {
                float size = sizes[0][i];
                if (p.uses3DSize)
                    size = std::max(size, std::max(sizes[1][i], sizes[2][i]));
                // Area of a disc whose diameter is the size, or the largest of three: size 2 gives
                // pi.
                area = 3.1415927f * (size * 0.5f) * (size * 0.5f);
            }
            const float amount = dt * multiplier * (d.dragScalesWithSpeed ? q2 : 1.0f) * drag * area;
            // The speed stops at 0 rather than reversing: speed 5 and amount 2 scale by 3/5 = 0.6.
            const float scale = speed > 1e-15f ? std::max(speed - amount, 0.0f) * inverse : 0.0f;
            v = V3{scale * total.x - animated.x, scale * total.y - animated.y, scale * total.z - animated.z};
        }
        p.velocity[0][i] = v.x;
        p.velocity[1][i] = v.y;
        p.velocity[2][i] = v.z;
    }
}
