/*
 * Slows particles by a speed limit, on the whole speed or per axis, and then by drag. Both work on
 * the sum of velocity and animated velocity but write back velocity alone. Update goes block by
 * block: it fills stack arrays with ages, random draws and curve values, then hands them to
 * kernels that take four particles at a time. Within a block the limit runs first, and drag loads
 * the velocities it stored.
 */
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Math/Lanes4.h"
#include "Runtime/ParticleSystem/ParticleCurveGroups.h"
#include "Runtime/ParticleSystem/ParticleModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Different offsets give the limit and the drag their own draws from the same particle seed.
const uint32_t kLimitRandomOffset = 0x13371337u;
const uint32_t kDragRandomOffset = 0xA6790296u;
// Must be a multiple of four, or rounding a full block up to whole groups would overrun the stack
// arrays.
constexpr size_t kBlock = kParticleCurveBlock;

// A group's velocities, animated velocities and their sums.
struct Velocity4
{
    Lane4f v[3];
    Lane4f a[3];
    Lane4f total[3];
};

struct VelocityArrays
{
    // These point at the start of the storage, so kernels index them with begin + i, while the
    // per-block arrays take i alone.
    float* velocity[3];
    const float* animated[3];

    Velocity4 Load(size_t i) const
    {
        Velocity4 g;
        for (int c = 0; c < 3; ++c)
        {
            g.v[c] = Lane4Load(velocity[c] + i);
            g.a[c] = Lane4Load(animated[c] + i);
            g.total[c] = g.v[c] + g.a[c];
        }
        return g;
    }

    // The velocity that makes the total (total / s) * reduced, or 0 where the particle is not moving.
    void StoreRescaled(size_t i, const Velocity4& g, Lane4f s, Lane4f reduced, Lane4i moving) const
    {
        // The division runs in all four lanes, and the select discards the result where s may be
        // 0. A stopped particle gets minus its animated velocity, which makes the total 0. On one
        // axis, velocity 6 plus animated 4 is a total of 10; reduced to 7, it stores 7 - 4 = 3.
        for (int c = 0; c < 3; ++c)
            Lane4Store(velocity[c] + i, Lane4Select(moving, (g.total[c] / s) * reduced, Lane4Splat(0.0f)) - g.a[c]);
    }
};

// The length of a vector from its square: 0 stays 0.
Lane4f Length4(Lane4f q)
{
    // The reciprocal root of 0 is not finite, and 0 times it would give NaN.
    return Lane4Select(q == Lane4Splat(0.0f), Lane4Splat(0.0f), q * Lane4ReciprocalSqrt(q));
}

Lane4f CopySign4(Lane4f magnitude, Lane4f sign)
{
    return Lane4FromBits((Lane4Bits(magnitude) & Lane4Splat(0x7FFFFFFFu)) | (Lane4Bits(sign) & Lane4Splat(0x80000000u)));
}

// Per axis in the limit's space; carried totals go there by toLimit and back by fromLimit.
template <bool Carried>
void LimitAxes(const VelocityArrays& arrays, const float* const limits[3], const float* k, const Matrix3x3f& toLimit,
               const Matrix3x3f& fromLimit, size_t begin, size_t count)
{
    for (size_t i = 0; i < count; i += 4)
    {
        const Velocity4 g = arrays.Load(begin + i);
        Lane4f total[3], limited[3];
        for (int c = 0; c < 3; ++c)
            total[c] = g.total[c];
        // The rotated vector goes to a second array because each row needs all three unrotated
        // components.
        if (Carried)
            for (int row = 0; row < 3; ++row)
                limited[row] = total[0] * Lane4Splat(toLimit.Get(row, 0)) + total[1] * Lane4Splat(toLimit.Get(row, 1)) +
                               total[2] * Lane4Splat(toLimit.Get(row, 2));
        else
            for (int c = 0; c < 3; ++c)
                limited[c] = total[c];
        const Lane4f factor = Lane4Load(k + i);
        for (int c = 0; c < 3; ++c)
        {
            const Lane4f limit = Lane4Load(limits[c] + i);
            const Lane4f a = Lane4Abs(limited[c]);
            // Moves a value above the limit part of the way down to it: 10 with limit 4 and factor
            // 0.5 becomes 7. Factor 1 lands on the limit, and values at or below it are unchanged.
            // Working on the absolute value makes the limit hold in both directions, so -10
            // becomes -7.
            const Lane4f reduced = Lane4Select(a > limit, a + factor * (limit - a), a);
            limited[c] = CopySign4(reduced, limited[c]);
        }
        if (Carried)
            for (int row = 0; row < 3; ++row)
                total[row] = limited[0] * Lane4Splat(fromLimit.Get(row, 0)) +
                             limited[1] * Lane4Splat(fromLimit.Get(row, 1)) +
                             limited[2] * Lane4Splat(fromLimit.Get(row, 2));
        else
            for (int c = 0; c < 3; ++c)
                total[c] = limited[c];
        for (int c = 0; c < 3; ++c)
            Lane4Store(arrays.velocity[c] + begin + i, total[c] - g.a[c]);
    }
}

void LimitSpeed(const VelocityArrays& arrays, const float* limits, const float* k, size_t begin, size_t count)
{
    for (size_t i = 0; i < count; i += 4)
    {
        const Velocity4 g = arrays.Load(begin + i);
        const Lane4f q = g.total[0] * g.total[0] + g.total[1] * g.total[1] + g.total[2] * g.total[2];
        const Lane4f s = Length4(q);
        const Lane4f limit = Lane4Load(limits + i);
        const Lane4f reduced = Lane4Select(s > limit, s + Lane4Load(k + i) * (limit - s), s);
        // The test is on the squared speed, so 1e-30 here matches the 1e-15 that Drag applies to
        // the speed itself. Slower totals are set to 0.
        arrays.StoreRescaled(begin + i, g, s, reduced, q > Lane4Splat(1e-30f));
    }
}

// Takes dt * drag off the speed, scaled by the squared speed and by the area of a circle with the
// particle's size as diameter when those flags are set. With speed 10, drag 0.5, dt 0.02 and size
// 2, the loss is 0.01 * 100 * 3.14 = 3.14, leaving about 6.86.
template <bool BySize, bool BySpeed>
void Drag(const VelocityArrays& arrays, const float* drag, const float* size, const float* dt, size_t begin,
          size_t count)
{
    for (size_t i = 0; i < count; i += 4)
    {
        const Velocity4 g = arrays.Load(begin + i);
        const Lane4f s = Length4(g.total[0] * g.total[0] + g.total[1] * g.total[1] + g.total[2] * g.total[2]);
        Lane4f loss = Lane4Load(dt + i) * Lane4Load(drag + i);
        if (BySpeed)
            loss = loss * (s * s);
        // Without BySize the size array is never read, so the caller may leave it unfilled.
        if (BySize)
        {
            const Lane4f half = Lane4Load(size + i) * Lane4Splat(0.5f);
            loss = loss * (Lane4Splat(3.1415927f) * (half * half));
        }
        // Clamping at 0 lets strong drag stop a particle but not turn it round.
        arrays.StoreRescaled(begin + i, g, s, Lane4Max(Lane4Splat(0.0f), s - loss), s > Lane4Splat(1e-15f));
    }
}

// The size drag works on: the current size when kept, x or the largest axis of three.
void DragSizes(const ParticleStorage& particles, size_t begin, float* out, size_t count)
{
    const ParticleFloatArray* sizes = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    const float* x = sizes[0].data() + begin;
    if (!particles.uses3DSize)
    {
        std::copy(x, x + count, out);
        return;
    }
    const float* y = sizes[1].data() + begin;
    const float* z = sizes[2].data() + begin;
    for (size_t i = 0; i < count; i += 4)
        Lane4Store(out + i, Lane4Max(Lane4Max(Lane4Load(x + i), Lane4Load(y + i)), Lane4Load(z + i)));
}
} // namespace

ClampVelocityModule::ClampVelocityModule(MemLabelId label) : x(label), y(label), z(label), magnitude(label), drag(label)
{
    x.Reset(kMinMaxCurveScalar, 1.0f);
    y.Reset(kMinMaxCurveScalar, 1.0f);
    z.Reset(kMinMaxCurveScalar, 1.0f);
    magnitude.Reset(kMinMaxCurveScalar, 1.0f);
    drag.Reset(kMinMaxCurveScalar, 1.0f);
    // Runs last because it replaces the drag of 1 set above with 0. With dampen also 0, Update
    // returns early for a new module.
    ResetToDefaults();
}

void ClampVelocityModule::ResetToDefaults()
{
    enabled = false;
    inWorldSpace = false;
    separateAxis = false;
    multiplyDragByParticleSize = true;
    multiplyDragByParticleVelocity = true;
    dampen = 0.0f;
    drag.Reset(kMinMaxCurveScalar, 0.0f);
}

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                 ParticleStorage& particles, size_t first, size_t end, const float* steps,
                                 size_t stepStride) const
{
    // At dampen 0 the step factor k is 0 for any step, so the limit would pull nothing down.
    const bool limits = dampen > 0.0f;
    const bool drags = drag.GetScalar() != 0.0f;
    if (first >= end || (!limits && !drags))
        return;
    VelocityArrays arrays;
    for (int c = 0; c < 3; ++c)
    {
        arrays.velocity[c] = particles.velocity[c].data();
        arrays.animated[c] = particles.animatedVelocity[c].data();
    }
    Matrix3x3f toLimit, fromLimit;
    // Without separate axes the call is skipped and the matrices stay unfilled; LimitAxes<false>
    // does not read them.
    const bool carried = separateAxis && GetModuleSpaceRotations(settings.moveWithTransform == kSimulationSpaceWorld,
                                                                 inWorldSpace, state.localToWorld, state.worldToLocal,
                                                                 fromLimit, toLimit);
    const MinMaxCurve* const axisCurves[3] = {&x, &y, &z};
    MinMaxCurveForm forms[3];
    for (int c = 0; c < 3; ++c)
        forms[c] = (separateAxis ? *axisCurves[c] : magnitude).GetEvaluateForm();
    const MinMaxCurveForm dragForm = drag.GetEvaluateForm();

    // The step factors of a group: dampen per thirtieth of a second, compounded.
    float k[kBlock], dt[kBlock];
    // Raising the kept part to 30 * dt makes the result independent of how time is cut up. With
    // dampen 0.5, a step of 1/30 gives k = 0.5, and one of 1/15 gives 0.75, the same as two steps
    // of 1/30.
    const float keep = 1.0f - dampen;
    auto fillSteps = [&](size_t begin, size_t padded) {
        for (size_t i = 0; i < padded; ++i)
        {
            // A stride of 0 means four step lengths shared by all groups; otherwise steps holds
            // one per particle, counted from first, and is read up to the padded count.
            dt[i] = steps[stepStride == 0 ? (i & 3) : (begin - first + i)];
            k[i] = 1.0f - std::pow(keep, 30.0f * dt[i]);
        }
    };
    if (stepStride == 0)
    {
        // Shared steps are the same for every block, so the costly pow runs for four lanes once
        // and the results are repeated through the arrays.
        fillSteps(first, 4);
        for (size_t i = 4; i < kBlock; ++i)
        {
            dt[i] = dt[i & 3];
            k[i] = k[i & 3];
        }
    }

    alignas(16) float t[kBlock], r[3][kBlock], limit[3][kBlock], size[kBlock];
    for (size_t begin = first; begin < end; begin += kBlock)
    {
        // Rounds up to whole groups: 5 particles left give 8. The extra lanes are loaded and
        // stored as well, so the storage must extend that far past end.
        const size_t padded = (std::min(kBlock, end - begin) + 3) & ~size_t(3);
        if (stepStride != 0)
            fillSteps(begin, padded);
        NormalizedAgeGroups(particles.agePercent.data() + begin, t, padded);
        const uint32_t* seeds = particles.randomSeed.data() + begin;
        if (limits)
        {
            const int axes = separateAxis ? 3 : 1;
            // A null entry marks a curve that needs no random value. Without separate axes, slot 0
            // serves magnitude and the other two stay null.
            float* const draws[3] = {FormDraws(forms[0]) ? r[0] : nullptr,
                                     separateAxis && FormDraws(forms[1]) ? r[1] : nullptr,
                                     separateAxis && FormDraws(forms[2]) ? r[2] : nullptr};
            if (draws[0] != nullptr || draws[1] != nullptr || draws[2] != nullptr)
                RandomGroupsFromSeeds(seeds, kLimitRandomOffset, draws, padded);
            for (int c = 0; c < axes; ++c)
                EvaluateCurveGroups(separateAxis ? *axisCurves[c] : magnitude, forms[c], t, r[c], limit[c], padded);
            const float* const limitArrays[3] = {limit[0], limit[1], limit[2]};
            if (!separateAxis)
                LimitSpeed(arrays, limit[0], k, begin, padded);
            else if (carried)
                LimitAxes<true>(arrays, limitArrays, k, toLimit, fromLimit, begin, padded);
            else
                LimitAxes<false>(arrays, limitArrays, k, toLimit, fromLimit, begin, padded);
        }
        if (drags)
        {
            // The limit pass is done with r[0] and limit[0], so they are reused here for drag's
            // random values and coefficients.
            float* const draws[3] = {r[0], nullptr, nullptr};
            if (FormDraws(dragForm))
                RandomGroupsFromSeeds(seeds, kDragRandomOffset, draws, padded);
            EvaluateCurveGroups(drag, dragForm, t, r[0], limit[0], padded);
            if (multiplyDragByParticleSize)
                DragSizes(particles, begin, size, padded);
            // The flags are turned into template arguments once per block, which keeps these
            // branches out of the particle loop.
            if (multiplyDragByParticleSize && multiplyDragByParticleVelocity)
                Drag<true, true>(arrays, limit[0], size, dt, begin, padded);
            else if (multiplyDragByParticleSize)
                Drag<true, false>(arrays, limit[0], size, dt, begin, padded);
            else if (multiplyDragByParticleVelocity)
                Drag<false, true>(arrays, limit[0], size, dt, begin, padded);
            else
                Drag<false, false>(arrays, limit[0], size, dt, begin, padded);
        }
    }
}
