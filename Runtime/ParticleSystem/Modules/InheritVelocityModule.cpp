/*
 * Gives world-space particles a share of the emitter's velocity, split between birth and each
 * step. In the initial mode a constant share goes into the lasting velocity once, whereas a curve
 * has the emitter velocity stored per particle and is evaluated anew on each Update. In the
 * current mode Update does all the work, with the velocity held in the system's state. Update adds
 * to the animated velocities, so they must be cleared before it in each step or the shares would
 * pile up.
 */
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// The birth-time step draws the same value, so a particle keeps one share all its life.
const uint32_t kInheritVelocityRandomOffset = 0x0033E627u;

// ApplyAtBirth and Update must split on this same test, or a constant share would be counted twice
// or not at all.
bool IsConstantForm(uint16_t mode)
{
    return mode == kMinMaxCurveScalar || mode == kMinMaxCurveTwoScalars;
}

// One loop per curve form and source; kStored reads each particle's birth velocity.
template <MinMaxCurveForm kForm, bool kStored>
void AddShare(const MinMaxCurve& curve, ParticleStorage& particles, size_t first, size_t end, const Vector3f& current)
{
    const MinMaxCurveLanes<kForm> lanes(curve);
    const Lane4f source[3] = {Lane4Splat(current.x), Lane4Splat(current.y), Lane4Splat(current.z)};
    const float* age = particles.agePercent.data();
    const uint32_t* seeds = particles.randomSeed.data();
    // Groups are handled whole: with first 0 and end 5 the second one touches particles 4 to 7, so
    // the arrays need room for them.
    for (size_t i = first; i < end; i += 4)
    {
        // Age is stored as a percentage and the curve takes 0 to 1, so 25 becomes 0.25.
        const Lane4f t = Lane4Load(age + i) * Lane4Splat(0.01f);
        const Lane4f share = lanes.Evaluate4(t, Lane4Load(seeds + i), kInheritVelocityRandomOffset);
        for (int axis = 0; axis < 3; ++axis)
        {
            float* animated = particles.animatedVelocity[axis].data() + i;
            // The per-particle arrays are read only when kStored is set; Update asks for that only
            // if the storage uses them.
            const Lane4f from = kStored ? Lane4Load(particles.emitterVelocity[axis].data() + i) : source[axis];
            Lane4Store(animated, Lane4Load(animated) + from * share);
        }
    }
}

template <bool kStored>
void AddShareOfForm(const MinMaxCurve& curve, ParticleStorage& particles, size_t first, size_t end,
                    const Vector3f& current)
{
    // The form is chosen once per call, which keeps the branch out of the particle loop.
    switch (curve.GetEvaluateForm())
    {
    case kFormTwoConstants:
        return AddShare<kFormTwoConstants, kStored>(curve, particles, first, end, current);
    case kFormConstant:
        return AddShare<kFormConstant, kStored>(curve, particles, first, end, current);
    case kFormOptimizedTwoCurves:
        return AddShare<kFormOptimizedTwoCurves, kStored>(curve, particles, first, end, current);
    case kFormOptimizedCurve:
        return AddShare<kFormOptimizedCurve, kStored>(curve, particles, first, end, current);
    case kFormCurve:
        return AddShare<kFormCurve, kStored>(curve, particles, first, end, current);
    }
}
} // namespace

InheritVelocityModule::InheritVelocityModule(MemLabelId label) : m_Curve(label)
{
    m_Curve.Reset(kMinMaxCurveScalar, 1.0f);
    ResetToDefaults();
}

void InheritVelocityModule::ResetToDefaults()
{
    enabled = false;
    m_Mode = kInheritVelocityInitial;
    m_Curve.Reset(kMinMaxCurveScalar, 0.0f);
}

void InheritVelocityModule::ApplyAtBirth(ParticleStorage& particles, size_t first, size_t end,
                                         const Vector3f& emitterVelocity) const
{
    if (m_Mode != kInheritVelocityInitial)
        return;
    if (IsConstantForm(m_Curve.GetMode()))
    {
        for (size_t i = first; i < end; ++i)
        {
            const float r = RandomFromSeed(particles.randomSeed[i] + kInheritVelocityRandomOffset);
            // A constant form does not vary with time, so time 0 will do. A share of 0.5 with an
            // emitter velocity of (4, 0, 0) adds (2, 0, 0).
            const float amount = m_Curve.Evaluate(0.0f, r);
            for (int axis = 0; axis < 3; ++axis)
                particles.velocity[axis][i] += emitterVelocity[axis] * amount;
        }
    }
    else if (particles.usesEmitterVelocity)
    {
        // Only the velocity is kept here; the curve's share changes with age and is left to
        // Update.
        for (size_t i = first; i < end; ++i)
            for (int axis = 0; axis < 3; ++axis)
                particles.emitterVelocity[axis][i] = emitterVelocity[axis];
    }
}

void InheritVelocityModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                   ParticleStorage& particles, size_t first, size_t end) const
{
    // ApplyAtBirth makes no such test of the simulation space, so its caller has to.
    if (settings.moveWithTransform != kSimulationSpaceWorld || first >= end)
        return;
    if (m_Mode == kInheritVelocityInitial)
    {
        // A constant share went into the velocity at birth.
        if (IsConstantForm(m_Curve.GetMode()) || !particles.usesEmitterVelocity)
            return;
        return AddShareOfForm<true>(m_Curve, particles, first, end, state.emitterVelocity);
    }
    AddShareOfForm<false>(m_Curve, particles, first, end, state.emitterVelocity);
}
