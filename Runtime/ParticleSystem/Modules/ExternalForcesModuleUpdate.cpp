#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/BaseClasses/IWind.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"

namespace
{
constexpr float kPi = 3.1415927f;
// Squared lengths at or below this give no direction.
constexpr float kTinySquare = 1e-30f;
constexpr float kTinySpeed = 1e-15f;

struct Vec4
{
    Lane4f x, y, z;
};

// The loops' helpers are forced inline: a call would pass the lanes through memory.

// The 3x3 part of a matrix, one splat per element.
struct Lanes3x3
{
    explicit Lanes3x3(const Matrix4x4f& m)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                e[r][c] = Lane4Splat(m.Get(r, c));
        for (int r = 0; r < 3; ++r)
            t[r] = Lane4Splat(m.Get(r, 3));
    }
    __attribute__((always_inline)) Vec4 Rotate(const Vec4& v) const
    {
        return Vec4{e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z, e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
                    e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
    }
    __attribute__((always_inline)) Vec4 Point(const Vec4& v) const
    {
        const Vec4 r = Rotate(v);
        return Vec4{r.x + t[0], r.y + t[1], r.z + t[2]};
    }
    Lane4f e[3][3];
    Lane4f t[3];
};

__attribute__((always_inline)) inline Lane4f Zero()
{
    return Lane4Splat(0.0f);
}

// a < b ? a : b and a > b ? a : b per lane, which minps and maxps are exactly, NaN and zeros alike.
__attribute__((always_inline)) inline Lane4f Min4(Lane4f a, Lane4f b)
{
#if defined(__SSE2__)
    return _mm_min_ps(a, b);
#else
    return Lane4Min(a, b);
#endif
}

__attribute__((always_inline)) inline Lane4f Max4(Lane4f a, Lane4f b)
{
#if defined(__SSE2__)
    return _mm_max_ps(a, b);
#else
    return Lane4Max(a, b);
#endif
}

__attribute__((always_inline)) inline bool AllLanes(Lane4i mask)
{
#if defined(__SSE2__)
    return _mm_movemask_ps(_mm_castsi128_ps((__m128i)mask)) == 15;
#else
    return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
#endif
}

// sqrt through the refined reciprocal square root; 0 for 0.
__attribute__((always_inline)) inline Lane4f Sqrt4(Lane4f q)
{
    return Lane4Select(q > Zero(), q * Lane4ReciprocalSqrt(q), Zero());
}

// v / |v| where |v|^2 > 1e-30, else 0.
__attribute__((always_inline)) inline Vec4 Normalize(const Vec4& v)
{
    const Lane4f q = v.x * v.x + v.y * v.y + v.z * v.z;
    const Lane4i some = q > Lane4Splat(kTinySquare);
    const Lane4f s = Lane4Select(some, Lane4ReciprocalSqrt(Lane4Select(some, q, Lane4Splat(1.0f))), Zero());
    return Vec4{v.x * s, v.y * s, v.z * s};
}

// The first three outputs of the generator seeded from seed + 0x49CA3FC1, one per force axis; only
// the axes that draw convert theirs.
__attribute__((always_inline)) inline void ForceRandoms(Lane4u seeds, const bool draws[3], Lane4f out[3])
{
    const Lane4u x = seeds + 0x49CA3FC1u;
    const Lane4u y = x * 0x6C078965u + 1u;
    const Lane4u z = y * 0x6C078965u + 1u;
    const Lane4u w = z * 0x6C078965u + 1u;
    const Lane4u ax = x ^ (x << 11), ay = y ^ (y << 11), az = z ^ (z << 11);
    const Lane4u o1 = w ^ (w >> 19) ^ ax ^ (ax >> 8);
    const Lane4u o2 = o1 ^ (o1 >> 19) ^ ay ^ (ay >> 8);
    const Lane4u o3 = o2 ^ (o2 >> 19) ^ az ^ (az >> 8);
    const Lane4u words[3] = {o1, o2, o3};
    for (int axis = 0; axis < 3; ++axis)
        if (draws[axis])
            out[axis] = RandomUnitFromWords4(words[axis]);
}

// S(fold(n)) of an angle in turns.
__attribute__((always_inline)) inline Lane4f TurnPolynomial(Lane4f n)
{
    const Lane4u sign = Lane4Bits(n) & Lane4Splat(0x80000000u);
    const Lane4f big = Lane4FromBits(Lane4Splat(0x4B000000u) | sign);
    const Lane4f rounded = (n + big) - big;
    const Lane4f f = Lane4Splat(0.25f) - Lane4Abs(n - rounded);
    const Lane4f b = f * f;
    return f * ((Lane4Splat(6.283185f) - Lane4Splat(41.34166f) * b) +
                b * b * (Lane4Splat(81.60182f) - Lane4Splat(76.56862f) * b) + b * b * b * b * Lane4Splat(39.657032f));
}

__attribute__((always_inline)) inline void SinCos(Lane4f angle, Lane4f& s, Lane4f& c)
{
    const Lane4f n = angle * Lane4Splat(0.15915494f);
    c = TurnPolynomial(n);
    s = TurnPolynomial(n - Lane4Splat(0.25f));
}

__attribute__((always_inline)) inline bool Draws(const MinMaxCurve& curve)
{
    return curve.GetMode() == kMinMaxCurveTwoScalars || curve.GetMode() == kMinMaxCurveTwoCurves;
}

// A setting read once per call: the loops then branch on a local mode instead of reloading the
// curve after every call that might have written it, and the constant forms are splats already.
struct LaneSetting
{
    explicit LaneSetting(const MinMaxCurve& c)
        : curve(&c), mode(c.GetMode()), draws(Draws(c)), low(Lane4Splat(c.GetMinScalar())),
          high(Lane4Splat(c.GetScalar())), range(Lane4Splat(c.GetScalar() - c.GetMinScalar()))
    {
    }
    // The curve at t with the given draw.
    __attribute__((always_inline)) Lane4f With(Lane4f t, Lane4f random) const
    {
        if (mode == kMinMaxCurveScalar)
            return high;
        if (mode == kMinMaxCurveTwoScalars)
            return low + random * range;
        return curve->EvaluateWithRandom4(t, random);
    }
    // The curve at t; the seed's draw is made only by the forms that pick between two values.
    __attribute__((always_inline)) Lane4f At(Lane4f t, Lane4u seeds, uint32_t offset) const
    {
        return With(t, draws ? RandomFromSeed4(seeds, offset) : Zero());
    }

    const MinMaxCurve* curve;
    uint16_t mode;
    bool draws;
    Lane4f low, high, range;
};

bool SphereOverlapsAABB(const Vector3f& centre, float radius, const AABB& box)
{
    float q = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float e = std::max(std::fabs(centre[axis] - box.center[axis]) - box.extent[axis], 0.0f);
        q += e * e;
    }
    return radius * radius > q;
}

__attribute__((always_inline)) inline Lane4f StepsAt(const float* steps, size_t stepStride, size_t offset)
{
    return Lane4Load(steps + (stepStride == 0 ? 0 : offset));
}

void ApplyDirectionalWind(ParticleStorage& p, size_t from, size_t to, const Vector3f& direction, const float* steps,
                          size_t stepStride, float strength)
{
    const Lane4f dx = Lane4Splat(direction.x), dy = Lane4Splat(direction.y), dz = Lane4Splat(direction.z);
    for (size_t i = from; i < to; i += 4)
    {
        const Lane4f scale = StepsAt(steps, stepStride, i - from) * Lane4Splat(strength);
        Lane4Store(&p.velocity[0][i], Lane4Load(&p.velocity[0][i]) + dx * scale);
        Lane4Store(&p.velocity[1][i], Lane4Load(&p.velocity[1][i]) + dy * scale);
        Lane4Store(&p.velocity[2][i], Lane4Load(&p.velocity[2][i]) + dz * scale);
    }
}

void ApplySphericalWind(ParticleStorage& p, size_t from, size_t to, const Vector3f& centre, const float* steps,
                        size_t stepStride, float strength, float radius)
{
    const Lane4f cx = Lane4Splat(centre.x), cy = Lane4Splat(centre.y), cz = Lane4Splat(centre.z);
    const Lane4f invRadius = Lane4Splat(1.0f / radius);
    for (size_t i = from; i < to; i += 4)
    {
        const Lane4f scale = StepsAt(steps, stepStride, i - from) * Lane4Splat(strength);
        const Vec4 d{Lane4Load(&p.position[0][i]) - cx, Lane4Load(&p.position[1][i]) - cy,
                     Lane4Load(&p.position[2][i]) - cz};
        const Lane4f q = d.x * d.x + d.y * d.y + d.z * d.z;
        const Lane4f u = Min4(Max4(Sqrt4(q) * invRadius, Zero()), Lane4Splat(1.0f));
        const Lane4f f = scale * (Lane4Splat(1.0f) - u * u);
        const Vec4 n = Normalize(d);
        Lane4Store(&p.velocity[0][i], Lane4Load(&p.velocity[0][i]) + n.x * f);
        Lane4Store(&p.velocity[1][i], Lane4Load(&p.velocity[1][i]) + n.y * f);
        Lane4Store(&p.velocity[2][i], Lane4Load(&p.velocity[2][i]) + n.z * f);
    }
}

// The square of the shape distance K of a tilted local position (K itself for the box, which has no
// root), and the shape's own outside test.
template <int kShape>
__attribute__((always_inline)) inline Lane4f ShapeSquare(const Vec4& q, float cylinderLength, Lane4i& outside)
{
    if (kShape == kForceFieldBox)
        return Max4(Max4(Lane4Abs(q.x), Lane4Abs(q.y)), Lane4Abs(q.z));
    if (kShape == kForceFieldCylinder)
    {
        outside |= Lane4Abs(q.y) >= Lane4Splat(cylinderLength * 0.5f);
        return q.x * q.x + q.z * q.z;
    }
    if (kShape == kForceFieldHemisphere)
        outside |= q.y < Zero();
    return q.x * q.x + q.y * q.y + q.z * q.z;
}

// The reciprocal square roots of n groups in a loop of their own: each is a long chain of dependent
// steps, and only a short loop lets the processor run several groups' chains at once.
void ReciprocalSqrts(const Lane4f* squares, Lane4f* roots, size_t n)
{
    for (size_t g = 0; g < n; ++g)
        roots[g] = Lane4ReciprocalSqrt(squares[g]);
}

// A direction waiting for its length: the vector, and its squared length where long enough, else 1.
struct PendingDirection
{
    Vec4 v;
    Lane4i some;
};

__attribute__((always_inline)) inline Lane4f PendSquare(const Vec4& v, PendingDirection& pending)
{
    const Lane4f q = v.x * v.x + v.y * v.y + v.z * v.z;
    pending.v = v;
    pending.some = q > Lane4Splat(kTinySquare);
    return Lane4Select(pending.some, q, Lane4Splat(1.0f));
}

// Normalize's result from the root of PendSquare's square.
__attribute__((always_inline)) inline Vec4 Finish(const PendingDirection& pending, Lane4f root)
{
    const Lane4f s = Lane4Select(pending.some, root, Zero());
    return Vec4{pending.v.x * s, pending.v.y * s, pending.v.z * s};
}

// What the effects of a field need of one group: where it sits in the field.
struct GroupFrame
{
    Vec4 q;
    Lane4f k, t;
    Lane4i outside;
    Lane4u seeds;
    size_t first;
};

// The rows of a group's tilt R, kept only for tilted fields.
struct GroupTilt
{
    Lane4f c1, s1, c2, s2;
};

template <int kShape>
void ApplyForceField(ParticleStorage& p, size_t from, size_t to, const Matrix4x4f& simToField,
                     const Matrix4x4f& fieldToSim, const ForceFieldData& d, const float* steps, size_t stepStride,
                     float multiplier)
{
    if (d.rangeEnd == 0.0f || multiplier == 0.0f)
        return;
    const float span = d.rangeEnd - d.rangeStart;
    // A range of one distance would divide by zero: its particles sit at the end, t = 1.
    const bool pointRange = span == 0.0f;
    const Lane4f invEnd = Lane4Splat(1.0f / d.rangeEnd);
    const Lane4f rangeScale = Lane4Splat(pointRange ? 0.0f : d.rangeEnd / span);
    const Lane4f startRatio = Lane4Splat(d.rangeStart / d.rangeEnd);
    const Lane4f rangeStart = Lane4Splat(d.rangeStart), rangeEnd = Lane4Splat(d.rangeEnd);
    const Lane4f reverseDistance = Lane4Splat(d.rangeStart + span * d.gravityReverseFraction);
    const float flowScale = 0.5f / d.rangeEnd;
    const float tiltX = d.randomTilt.x * 6.2831855f, tiltY = d.randomTilt.y * 6.2831855f;
    const bool tilted = tiltX > 0.000001f || tiltY > 0.000001f;
    const Lane4f mult = Lane4Splat(multiplier);

    const bool forces = d.forceX.GetScalar() != 0.0f || d.forceY.GetScalar() != 0.0f || d.forceZ.GetScalar() != 0.0f;
    const LaneSetting force[3] = {LaneSetting(d.forceX), LaneSetting(d.forceY), LaneSetting(d.forceZ)};
    const bool forceDraw[3] = {force[0].draws, force[1].draws, force[2].draws};
    const bool forceDraws = forceDraw[0] || forceDraw[1] || forceDraw[2];
    const LaneSetting gravityStrength(d.gravityStrength), orbitSpeed(d.orbitSpeed), orbitBlend(d.orbitBlend);
    const LaneSetting flowSpeed(d.flowSpeed), flowBlend(d.flowBlend), dragAmount(d.drag);
    const bool gravity = d.gravityStrength.GetScalar() != 0.0f;
    const bool orbit = d.orbitSpeed.GetScalar() != 0.0f && d.orbitBlend.GetScalar() != 0.0f;
    const bool flow = !d.flowVoxels.empty() && d.flowBlend.GetScalar() > 0.0f;
    const bool drag = d.drag.GetScalar() != 0.0f;
    const bool sizeDrag = d.dragScalesWithSize;
    const bool speedDrag = d.dragScalesWithSpeed;
    const bool size3D = p.uses3DSize != 0;
    const ParticleFloatArray* sizes = p.usesCurrentSize ? p.currentSize : p.startSize;
    const Lanes3x3 toField(simToField), toSim(fieldToSim);

    // A block of groups goes through one effect after another, the frames of its groups kept between
    // them: one group's whole chain of estimates is longer than the processor looks ahead, so the
    // groups of a short loop per effect overlap where one long loop would wait on each in turn.
    // The roots, the longest chains, go through a loop of their own between the halves of a step.
    constexpr size_t kBlock = 16 * 4;
    GroupFrame frames[kBlock / 4];
    GroupTilt tilts[kBlock / 4];
    size_t liveGroups[kBlock / 4];
    Lane4f squares[kBlock / 4], roots[kBlock / 4];
    PendingDirection pending[kBlock / 4];
    for (size_t block = from; block < to; block += kBlock)
    {
        const size_t blockEnd = std::min(to, block + kBlock);
        size_t groups = 0;
        for (size_t i = block; i < blockEnd; i += 4, ++groups)
        {
            GroupFrame& g = frames[groups];
            g.first = i;
            g.seeds = Lane4Load(&p.randomSeed[i]);
            const Vec4 local = toField.Point(
                Vec4{Lane4Load(&p.position[0][i]), Lane4Load(&p.position[1][i]), Lane4Load(&p.position[2][i])});
            // Rows of the tilt R; the identity without tilt.
            g.q = local;
            if (tilted)
            {
                GroupTilt& r = tilts[groups];
                SinCos((RandomFromSeed4(g.seeds, 0xEEF627ABu) - Lane4Splat(0.5f)) * Lane4Splat(tiltX), r.s1, r.c1);
                SinCos((RandomFromSeed4(g.seeds, 0x89375938u) - Lane4Splat(0.5f)) * Lane4Splat(tiltY), r.s2, r.c2);
                g.q = Vec4{r.c2 * local.x - r.s2 * local.y,
                           r.c1 * r.s2 * local.x + r.c1 * r.c2 * local.y - r.s1 * local.z,
                           r.s1 * r.s2 * local.x + r.s1 * r.c2 * local.y + r.c1 * local.z};
            }
            g.outside = Lane4i{0, 0, 0, 0};
            squares[groups] = ShapeSquare<kShape>(g.q, d.cylinderLength, g.outside);
        }
        if (kShape != kForceFieldBox)
            ReciprocalSqrts(squares, roots, groups);
        size_t live = 0;
        for (size_t n = 0; n < groups; ++n)
        {
            GroupFrame& g = frames[n];
            // sqrt through the refined reciprocal square root; 0 for 0.
            const Lane4f q = squares[n];
            g.k = kShape == kForceFieldBox ? q : Lane4Select(q > Zero(), q * roots[n], Zero());
            g.outside |= (g.k > rangeEnd) | (g.k < rangeStart);
            if (AllLanes(g.outside))
                continue;
            g.t =
                pointRange ? Lane4Splat(1.0f) : Max4((Min4(g.k, rangeEnd) * invEnd - startRatio) * rangeScale, Zero());
            liveGroups[live++] = n;
        }
        // R transposed, back from the tilted frame. Untilted, its products with 1 drop out and those
        // with 0 stay: 0 * x is -0 or NaN for some x.
        auto untilt = [tilted, &tilts](size_t n, const Vec4& v)
        {
            if (!tilted)
                return Vec4{(v.x + Zero() * v.y) + Zero() * v.z, (Lane4Splat(-0.0f) * v.x + v.y) + Zero() * v.z,
                            Lane4Splat(-0.0f) * v.y + v.z};
            const GroupTilt& r = tilts[n];
            return Vec4{r.c2 * v.x + r.c1 * r.s2 * v.y + r.s1 * r.s2 * v.z,
                        -r.s2 * v.x + r.c1 * r.c2 * v.y + r.s1 * r.c2 * v.z, -r.s1 * v.y + r.c1 * v.z};
        };
        auto velocity = [&p](size_t i) {
            return Vec4{Lane4Load(&p.velocity[0][i]), Lane4Load(&p.velocity[1][i]), Lane4Load(&p.velocity[2][i])};
        };
        auto store = [&p](size_t i, const Vec4& v)
        {
            Lane4Store(&p.velocity[0][i], v.x);
            Lane4Store(&p.velocity[1][i], v.y);
            Lane4Store(&p.velocity[2][i], v.z);
        };
        if (forces)
            for (size_t n = 0; n < live; ++n)
            {
                const GroupFrame& g = frames[liveGroups[n]];
                const size_t i = g.first;
                Lane4f r[3] = {Zero(), Zero(), Zero()};
                if (forceDraws)
                    ForceRandoms(g.seeds, forceDraw, r);
                Lane4f f3[3];
                for (int axis = 0; axis < 3; ++axis)
                    f3[axis] = Lane4Select(g.outside, Zero(), force[axis].With(g.t, r[axis]));
                const Vec4 w = toSim.Rotate(Vec4{f3[0], f3[1], f3[2]});
                const Lane4f a = StepsAt(steps, stepStride, i - from) * mult;
                const Vec4 v = velocity(i);
                store(i, Vec4{v.x + a * w.x, v.y + a * w.y, v.z + a * w.z});
            }
        if (gravity)
        {
            for (size_t n = 0; n < live; ++n)
            {
                const GroupFrame& g = frames[liveGroups[n]];
                const Vec4 toward{g.q.x, kShape == kForceFieldCylinder ? Zero() : g.q.y, g.q.z};
                squares[n] = PendSquare(toSim.Rotate(untilt(liveGroups[n], toward)), pending[n]);
            }
            ReciprocalSqrts(squares, roots, live);
            for (size_t n = 0; n < live; ++n)
            {
                const GroupFrame& g = frames[liveGroups[n]];
                const size_t i = g.first;
                const Vec4 dir = Finish(pending[n], roots[n]);
                const Lane4f strength = gravityStrength.At(g.t, g.seeds, 0xF04DBBABu);
                const Lane4f amount = Lane4Select(g.outside, Zero(), -(strength * mult));
                const Lane4f sign = Lane4Select(g.k < reverseDistance, Lane4Splat(-1.0f), Lane4Splat(1.0f));
                const Vec4 v = velocity(i);
                store(i, Vec4{v.x + dir.x * sign * amount, v.y + dir.y * sign * amount, v.z + dir.z * sign * amount});
            }
        }
        if (orbit)
        {
            for (size_t n = 0; n < live; ++n)
            {
                const GroupFrame& g = frames[liveGroups[n]];
                squares[n] = PendSquare(toSim.Rotate(untilt(liveGroups[n], Vec4{g.q.z, Zero(), -g.q.x})), pending[n]);
            }
            ReciprocalSqrts(squares, roots, live);
            for (size_t n = 0; n < live; ++n)
            {
                const GroupFrame& g = frames[liveGroups[n]];
                const size_t i = g.first;
                const Lane4f s = orbitSpeed.At(g.t, g.seeds, 0xBFB09356u) * mult;
                const Lane4f blend = Lane4Select(g.outside, Zero(), orbitBlend.At(g.t, g.seeds, 0xA12A3ABAu) * mult);
                const Vec4 dir = Finish(pending[n], roots[n]);
                const Vec4 v = velocity(i);
                store(i, Vec4{v.x + blend * (s * dir.x - v.x), v.y + blend * (s * dir.y - v.y),
                              v.z + blend * (s * dir.z - v.z)});
            }
        }
        if (flow)
            for (size_t n = 0; n < live; ++n)
            {
                const GroupFrame& g = frames[liveGroups[n]];
                const size_t i = g.first;
                const int32_t size[3] = {d.flowWidth, d.flowHeight, d.flowDepth};
                const Lane4f coords[3] = {g.q.x, g.q.y, g.q.z};
                int32_t index[4] = {0, 0, 0, 0};
                int32_t stride = 1;
                for (int axis = 0; axis < 3; ++axis)
                {
                    // Clamped in float first, so a far or broken position converts within range.
                    const Lane4f cell = (coords[axis] * Lane4Splat(flowScale) + Lane4Splat(0.5f)) *
                                        Lane4Splat(static_cast<float>(size[axis]));
                    const Lane4f bounded = Min4(Max4(cell, Zero()), Lane4Splat(static_cast<float>(size[axis] - 1)));
                    for (int lane = 0; lane < 4; ++lane)
                        index[lane] += static_cast<int32_t>(bounded[lane]) * stride;
                    stride *= size[axis];
                }
                alignas(16) float wx[4], wy[4], wz[4];
                for (int lane = 0; lane < 4; ++lane)
                {
                    const ColorRGBAf& voxel = d.flowVoxels[static_cast<size_t>(index[lane])];
                    wx[lane] = voxel.r;
                    wy[lane] = voxel.g;
                    wz[lane] = voxel.b;
                }
                const Vec4 w{Lane4Load(wx), Lane4Load(wy), Lane4Load(wz)};
                const Lane4f s = flowSpeed.At(g.t, g.seeds, 0x06539BFFu);
                const Lane4f blend = Lane4Select(g.outside, Zero(), flowBlend.At(g.t, g.seeds, 0x011BBAF4u) * mult);
                const Vec4 target = toSim.Rotate(w);
                const Vec4 v = velocity(i);
                store(i, Vec4{v.x + blend * (s * target.x - v.x), v.y + blend * (s * target.y - v.y),
                              v.z + blend * (s * target.z - v.z)});
            }
        if (drag)
        {
            auto animatedAt = [&p](size_t i)
            {
                return Vec4{Lane4Load(&p.animatedVelocity[0][i]), Lane4Load(&p.animatedVelocity[1][i]),
                            Lane4Load(&p.animatedVelocity[2][i])};
            };
            for (size_t n = 0; n < live; ++n)
            {
                const size_t i = frames[liveGroups[n]].first;
                const Vec4 v = velocity(i), animated = animatedAt(i);
                const Vec4 total{v.x + animated.x, v.y + animated.y, v.z + animated.z};
                squares[n] = total.x * total.x + total.y * total.y + total.z * total.z;
            }
            ReciprocalSqrts(squares, roots, live);
            for (size_t n = 0; n < live; ++n)
            {
                const GroupFrame& g = frames[liveGroups[n]];
                const size_t i = g.first;
                const Lane4f amountDrag = dragAmount.At(g.t, g.seeds, 0x653AECF2u);
                const Vec4 v = velocity(i), animated = animatedAt(i);
                const Vec4 total{v.x + animated.x, v.y + animated.y, v.z + animated.z};
                const Lane4f q2 = squares[n];
                const Lane4f inverse = Lane4Select(q2 > Zero(), roots[n], Zero());
                const Lane4f speed = q2 * inverse;
                // dt * mult * (q2 or 1) * drag * (area or 1): a factor of 1 is left out, which is exact.
                Lane4f product = StepsAt(steps, stepStride, i - from) * mult;
                if (speedDrag)
                    product = product * q2;
                product = product * amountDrag;
                if (sizeDrag)
                {
                    Lane4f size = Lane4Load(&sizes[0][i]);
                    if (size3D)
                        size = Max4(size, Max4(Lane4Load(&sizes[1][i]), Lane4Load(&sizes[2][i])));
                    const Lane4f half = size * Lane4Splat(0.5f);
                    product = product * (Lane4Splat(kPi) * half * half);
                }
                const Lane4f amount = Lane4Select(g.outside, Zero(), product);
                const Lane4f newSpeed = Max4(speed - amount, Zero());
                const Lane4f scale = Lane4Select(speed > Lane4Splat(kTinySpeed), newSpeed * inverse, Zero());
                // Lanes outside keep their velocity: scaling by newSpeed * inverse, about 1 but not
                // exactly, would nudge it by rounding every step.
                store(i, Vec4{Lane4Select(g.outside, v.x, scale * total.x - animated.x),
                              Lane4Select(g.outside, v.y, scale * total.y - animated.y),
                              Lane4Select(g.outside, v.z, scale * total.z - animated.z)});
            }
        }
    }
}

typedef void (*ForceFieldLoop)(ParticleStorage&, size_t, size_t, const Matrix4x4f&, const Matrix4x4f&,
                               const ForceFieldData&, const float*, size_t, float);
const ForceFieldLoop kForceFieldLoops[4] = {&ApplyForceField<kForceFieldSphere>, &ApplyForceField<kForceFieldHemisphere>,
                                            &ApplyForceField<kForceFieldCylinder>, &ApplyForceField<kForceFieldBox>};

float AxisLength(const Matrix4x4f& m, int column)
{
    const float x = m.Get(0, column), y = m.Get(1, column), z = m.Get(2, column);
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

void ExternalForcesModule::Update(const ParticleSystemUpdateData& data, ParticleStorage& particles, size_t from,
                                  size_t to, const float* steps, size_t stepStride) const
{
    const ParticleSystemState& state = *data.state;
    ExternalForcesFrame frame;
    frame.worldSpace = data.readOnlyState->moveWithTransform == kSimulationSpaceWorld;
    frame.localToWorld = state.localToWorld;
    frame.worldToLocal = state.worldToLocal;
    frame.boundsMin = state.boundsMin;
    frame.boundsMax = state.boundsMax;
    ApplySources(data.forceSources.data(), data.forceSources.size(), frame, multiplier, particles, from, to, steps,
                 stepStride);
}

void ExternalForcesModule::ApplySources(const ForceSourceEntry* sources, size_t count, const ExternalForcesFrame& frame,
                                        float multiplier, ParticleStorage& particles, size_t from, size_t to,
                                        const float* steps, size_t stepStride)
{
    if (!(multiplier > 0.0f) || from >= to)
        return;
    const Matrix4x4f& toWorld = frame.worldSpace ? Matrix4x4f::identity : frame.localToWorld;
    const Matrix4x4f& toSim = frame.worldSpace ? Matrix4x4f::identity : frame.worldToLocal;
    AABB bounds((frame.boundsMin + frame.boundsMax) * 0.5f, (frame.boundsMax - frame.boundsMin) * 0.5f);
    if (!frame.worldSpace)
    {
        AABB local = bounds;
        TransformAABB(local, frame.localToWorld, bounds);
    }
    for (size_t s = 0; s < count; ++s)
    {
        const ForceSourceEntry& entry = sources[s];
        const Vector3f origin = entry.matrix.GetPosition();
        if (entry.kind == kWindSourceShape)
        {
            const float strength = entry.windStrength * multiplier;
            if (entry.windMode == WindSource::kDirectional)
                ApplyDirectionalWind(particles, from, to, toSim.MultiplyVector3(entry.matrix.GetAxisZ()), steps,
                                     stepStride, strength);
            else if (entry.windMode == WindSource::kSpherical && SphereOverlapsAABB(origin, entry.windRadius, bounds))
                ApplySphericalWind(particles, from, to, toSim.MultiplyPoint3(origin), steps, stepStride, strength,
                                   entry.windRadius);
            continue;
        }
        if (entry.kind > kForceFieldBox || entry.data == nullptr)
            continue;
        Matrix4x4f simToField;
        // A matrix that cannot be inverted leaves zeros: every particle sits at the field's centre.
        InvertMatrix3x4(entry.matrix, simToField);
        MultiplyMatrices4x4(simToField, toWorld);
        Matrix4x4f fieldToSim = toSim;
        MultiplyMatrices4x4(fieldToSim, entry.matrix);
        const float scale = std::max(std::max(AxisLength(entry.matrix, 0), AxisLength(entry.matrix, 1)),
                                     AxisLength(entry.matrix, 2));
        if (SphereOverlapsAABB(origin, entry.data->rangeEnd * scale, bounds))
            kForceFieldLoops[entry.kind](particles, from, to, simToField, fieldToSim, *entry.data, steps, stepStride,
                                         multiplier);
    }
}
