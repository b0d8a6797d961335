#include <algorithm>
#include <cmath>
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

// The first three outputs of the generator seeded from seed + 0x49CA3FC1, one per force axis.
__attribute__((always_inline)) inline void ForceRandoms(Lane4u seeds, Lane4f out[3])
{
    const Lane4u x = seeds + 0x49CA3FC1u;
    const Lane4u y = x * 0x6C078965u + 1u;
    const Lane4u z = y * 0x6C078965u + 1u;
    const Lane4u w = z * 0x6C078965u + 1u;
    const Lane4u ax = x ^ (x << 11), ay = y ^ (y << 11), az = z ^ (z << 11);
    const Lane4u o1 = w ^ (w >> 19) ^ ax ^ (ax >> 8);
    const Lane4u o2 = o1 ^ (o1 >> 19) ^ ay ^ (ay >> 8);
    const Lane4u o3 = o2 ^ (o2 >> 19) ^ az ^ (az >> 8);
    out[0] = RandomUnitFromWords4(o1);
    out[1] = RandomUnitFromWords4(o2);
    out[2] = RandomUnitFromWords4(o3);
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

// The curve at t with the given draw; the constant forms inline.
__attribute__((always_inline)) inline Lane4f EvaluateWith(const MinMaxCurve& curve, Lane4f t, Lane4f random)
{
    if (curve.GetMode() == kMinMaxCurveScalar)
        return Lane4Splat(curve.GetScalar());
    if (curve.GetMode() == kMinMaxCurveTwoScalars)
        return Lane4Splat(curve.GetMinScalar()) + random * Lane4Splat(curve.GetScalar() - curve.GetMinScalar());
    return curve.EvaluateWithRandom4(t, random);
}

// The curve at t; the seed's draw is made only by the forms that pick between two values.
__attribute__((always_inline)) inline Lane4f EvaluateAt(const MinMaxCurve& curve, Lane4f t, Lane4u seeds, uint32_t offset)
{
    return EvaluateWith(curve, t, Draws(curve) ? RandomFromSeed4(seeds, offset) : Zero());
}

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
        const Lane4f u = Lane4Clamp01(Sqrt4(q) * invRadius);
        const Lane4f f = scale * (Lane4Splat(1.0f) - u * u);
        const Vec4 n = Normalize(d);
        Lane4Store(&p.velocity[0][i], Lane4Load(&p.velocity[0][i]) + n.x * f);
        Lane4Store(&p.velocity[1][i], Lane4Load(&p.velocity[1][i]) + n.y * f);
        Lane4Store(&p.velocity[2][i], Lane4Load(&p.velocity[2][i]) + n.z * f);
    }
}

// The shape distance K of a tilted local position, and the shape's own outside test.
template <int kShape> __attribute__((always_inline)) inline Lane4f ShapeDistance(const Vec4& q, float cylinderLength, Lane4i& outside)
{
    if (kShape == kForceFieldBox)
        return Lane4Max(Lane4Max(Lane4Abs(q.x), Lane4Abs(q.y)), Lane4Abs(q.z));
    if (kShape == kForceFieldCylinder)
    {
        outside |= Lane4Abs(q.y) >= Lane4Splat(cylinderLength * 0.5f);
        return Sqrt4(q.x * q.x + q.z * q.z);
    }
    if (kShape == kForceFieldHemisphere)
        outside |= q.y < Zero();
    return Sqrt4(q.x * q.x + q.y * q.y + q.z * q.z);
}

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
    const bool forceDraws = Draws(d.forceX) || Draws(d.forceY) || Draws(d.forceZ);
    const bool gravity = d.gravityStrength.GetScalar() != 0.0f;
    const bool orbit = d.orbitSpeed.GetScalar() != 0.0f && d.orbitBlend.GetScalar() != 0.0f;
    const bool flow = !d.flowVoxels.empty() && d.flowBlend.GetScalar() > 0.0f;
    const bool drag = d.drag.GetScalar() != 0.0f;
    const bool sizeDrag = d.dragScalesWithSize;
    const bool speedDrag = d.dragScalesWithSpeed;
    const bool size3D = p.uses3DSize != 0;
    const ParticleFloatArray* sizes = p.usesCurrentSize ? p.currentSize : p.startSize;
    const Lanes3x3 toField(simToField), toSim(fieldToSim);

    for (size_t i = from; i < to; i += 4)
    {
        const Lane4u seeds = Lane4Load(&p.randomSeed[i]);
        const Vec4 local = toField.Point(
            Vec4{Lane4Load(&p.position[0][i]), Lane4Load(&p.position[1][i]), Lane4Load(&p.position[2][i])});
        // Rows of the tilt R; the identity without tilt.
        Lane4f c1 = Lane4Splat(1.0f), s1 = Zero(), c2 = Lane4Splat(1.0f), s2 = Zero();
        Vec4 q = local;
        if (tilted)
        {
            SinCos((RandomFromSeed4(seeds, 0xEEF627ABu) - Lane4Splat(0.5f)) * Lane4Splat(tiltX), s1, c1);
            SinCos((RandomFromSeed4(seeds, 0x89375938u) - Lane4Splat(0.5f)) * Lane4Splat(tiltY), s2, c2);
            q = Vec4{c2 * local.x - s2 * local.y, c1 * s2 * local.x + c1 * c2 * local.y - s1 * local.z,
                     s1 * s2 * local.x + s1 * c2 * local.y + c1 * local.z};
        }
        // R transposed, back from the tilted frame.
        auto untilt = [&](const Vec4& v) {
            return Vec4{c2 * v.x + c1 * s2 * v.y + s1 * s2 * v.z, -s2 * v.x + c1 * c2 * v.y + s1 * c2 * v.z,
                        -s1 * v.y + c1 * v.z};
        };
        Lane4i outside = Lane4i{0, 0, 0, 0};
        const Lane4f k = ShapeDistance<kShape>(q, d.cylinderLength, outside);
        outside |= (k > rangeEnd) | (k < rangeStart);
        if ((outside[0] & outside[1] & outside[2] & outside[3]) != 0)
            continue;
        const Lane4f t = pointRange ? Lane4Splat(1.0f)
                                    : Lane4Max((Lane4Min(k, rangeEnd) * invEnd - startRatio) * rangeScale, Zero());
        const Lane4f dt = StepsAt(steps, stepStride, i - from);
        Vec4 v{Lane4Load(&p.velocity[0][i]), Lane4Load(&p.velocity[1][i]), Lane4Load(&p.velocity[2][i])};

        if (forces)
        {
            Lane4f r[3] = {Zero(), Zero(), Zero()};
            if (forceDraws)
                ForceRandoms(seeds, r);
            const MinMaxCurve* const axes[3] = {&d.forceX, &d.forceY, &d.forceZ};
            Lane4f f3[3];
            for (int axis = 0; axis < 3; ++axis)
                f3[axis] = Lane4Select(outside, Zero(), EvaluateWith(*axes[axis], t, r[axis]));
            const Vec4 f{f3[0], f3[1], f3[2]};
            const Vec4 w = toSim.Rotate(f);
            const Lane4f a = dt * mult;
            v = Vec4{v.x + a * w.x, v.y + a * w.y, v.z + a * w.z};
        }
        if (gravity)
        {
            const Vec4 toward{q.x, kShape == kForceFieldCylinder ? Zero() : q.y, q.z};
            Vec4 dir = Normalize(toSim.Rotate(untilt(toward)));
            const Lane4f g = EvaluateAt(d.gravityStrength, t, seeds, 0xF04DBBABu);
            const Lane4f amount = Lane4Select(outside, Zero(), -(g * mult));
            const Lane4f sign = Lane4Select(k < reverseDistance, Lane4Splat(-1.0f), Lane4Splat(1.0f));
            v = Vec4{v.x + dir.x * sign * amount, v.y + dir.y * sign * amount, v.z + dir.z * sign * amount};
        }
        if (orbit)
        {
            const Lane4f s = EvaluateAt(d.orbitSpeed, t, seeds, 0xBFB09356u) * mult;
            const Lane4f blend = Lane4Select(
                outside, Zero(), EvaluateAt(d.orbitBlend, t, seeds, 0xA12A3ABAu) * mult);
            const Vec4 dir = Normalize(toSim.Rotate(untilt(Vec4{q.z, Zero(), -q.x})));
            v = Vec4{v.x + blend * (s * dir.x - v.x), v.y + blend * (s * dir.y - v.y), v.z + blend * (s * dir.z - v.z)};
        }
        if (flow)
        {
            const int32_t size[3] = {d.flowWidth, d.flowHeight, d.flowDepth};
            const Lane4f coords[3] = {q.x, q.y, q.z};
            int32_t index[4] = {0, 0, 0, 0};
            int32_t stride = 1;
            for (int axis = 0; axis < 3; ++axis)
            {
                // Clamped in float first, so a far or broken position converts within range.
                const Lane4f cell = (coords[axis] * Lane4Splat(flowScale) + Lane4Splat(0.5f)) *
                                    Lane4Splat(static_cast<float>(size[axis]));
                const Lane4f bounded = Lane4Min(Lane4Max(cell, Zero()), Lane4Splat(static_cast<float>(size[axis] - 1)));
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
            const Lane4f s = EvaluateAt(d.flowSpeed, t, seeds, 0x06539BFFu);
            const Lane4f blend = Lane4Select(
                outside, Zero(), EvaluateAt(d.flowBlend, t, seeds, 0x011BBAF4u) * mult);
            const Vec4 target = toSim.Rotate(w);
            v = Vec4{v.x + blend * (s * target.x - v.x), v.y + blend * (s * target.y - v.y),
                     v.z + blend * (s * target.z - v.z)};
        }
        if (drag)
        {
            const Lane4f amountDrag = EvaluateAt(d.drag, t, seeds, 0x653AECF2u);
            const Vec4 animated{Lane4Load(&p.animatedVelocity[0][i]), Lane4Load(&p.animatedVelocity[1][i]),
                                Lane4Load(&p.animatedVelocity[2][i])};
            const Vec4 total{v.x + animated.x, v.y + animated.y, v.z + animated.z};
            const Lane4f q2 = total.x * total.x + total.y * total.y + total.z * total.z;
            const Lane4f inverse = Lane4Select(q2 > Zero(), Lane4ReciprocalSqrt(q2), Zero());
            const Lane4f speed = q2 * inverse;
            Lane4f area = Lane4Splat(1.0f);
            if (sizeDrag)
            {
                Lane4f size = Lane4Load(&sizes[0][i]);
                if (size3D)
                    size = Lane4Max(size, Lane4Max(Lane4Load(&sizes[1][i]), Lane4Load(&sizes[2][i])));
                const Lane4f half = size * Lane4Splat(0.5f);
                area = Lane4Splat(kPi) * half * half;
            }
            const Lane4f speedFactor = speedDrag ? q2 : Lane4Splat(1.0f);
            const Lane4f amount = Lane4Select(outside, Zero(), dt * mult * speedFactor * amountDrag * area);
            const Lane4f newSpeed = Lane4Max(speed - amount, Zero());
            const Lane4f scale = Lane4Select(speed > Lane4Splat(kTinySpeed), newSpeed * inverse, Zero());
            // Lanes outside keep their velocity: scaling by newSpeed * inverse, about 1 but not
            // exactly, would nudge it by rounding every step.
            v = Vec4{Lane4Select(outside, v.x, scale * total.x - animated.x),
                     Lane4Select(outside, v.y, scale * total.y - animated.y),
                     Lane4Select(outside, v.z, scale * total.z - animated.z)};
        }
        Lane4Store(&p.velocity[0][i], v.x);
        Lane4Store(&p.velocity[1][i], v.y);
        Lane4Store(&p.velocity[2][i], v.z);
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
