/*
 * Applies gravity to a range of particles at the start of their update and clears the velocities
 * that are rebuilt each time. Update fetches the gravity vector, turns it into the simulation
 * space and picks one of two routes: a modifier drawn per particle, or a single modifier
 * multiplied into the vector beforehand. Both end in AddGravity, which works on four particles at
 * a time. The only state shared between systems is the flag that limits the missing-physics
 * warning.
 */
#include <atomic>
#include "Runtime/BaseClasses/IPhysics.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Lanes4.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/MinMaxCurveEvaluate4.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
const uint32_t kGravityModifierOffset = 0xE2B7C3C3u;

// Any update thread may be the first without physics.
std::atomic_flag s_MissingPhysicsWarned = ATOMIC_FLAG_INIT;

// dt times gravity per lane, or that times the per-particle modifier, into the three velocities. dt
// holds four lanes, or with a stride one step per particle from first on.
template <MinMaxCurveForm kForm, bool kPerParticle>
void AddGravity(const MinMaxCurve& modifier, ParticleStorage& particles, size_t first, size_t end, const float* dt,
                size_t stepStride, const Vector3f& g, float t)
{
    // The three arrays must not overlap one another or the inputs, as __restrict promises the
    // compiler.
    float* __restrict vx = particles.velocity[0].data();
    float* __restrict vy = particles.velocity[1].data();
    float* __restrict vz = particles.velocity[2].data();
    const uint32_t* seeds = particles.randomSeed.data();
    // This load runs with a stride too, so dt must have four readable floats in either case.
    const Lane4f laneSteps = Lane4Load(dt);
    // Whole groups of four are written, so the arrays need room up to the next full group: a range
    // of 6 particles touches 8 elements.
    for (size_t i = first; i < end; i += 4)
    {
        // Steps are counted from first, not from particle 0: with first 8, the group at 12 reads
        // dt[4] to dt[7]. The stride is only tested against zero.
        const Lane4f steps = stepStride == 0 ? laneSteps : Lane4Load(dt + (i - first));
        const Lane4f dx = steps * g.x, dy = steps * g.y, dz = steps * g.z;
        Lane4f m = Lane4Splat(1.0f);
        if (kPerParticle)
            m = modifier.Evaluate4<kForm>(Lane4Splat(t), Lane4Load(seeds + i), kGravityModifierOffset);
        Lane4Store(vx + i, Lane4Load(vx + i) + dx * m);
        Lane4Store(vy + i, Lane4Load(vy + i) + dy * m);
        Lane4Store(vz + i, Lane4Load(vz + i) + dz * m);
    }
}

void Zero(float* array, size_t first, size_t end)
{
    for (size_t i = first; i < end; i += 4)
        Lane4Store(array + i, Lane4Splat(0.0f));
}
} // namespace

void InitialModule::ResetMissingPhysicsWarning()
{
    s_MissingPhysicsWarned.clear();
}

Vector3f InitialModule::GetGravity() const
{
    // A zero scalar ends the call before physics is looked up, so a system without gravity does
    // not set off the warning.
    if (gravityModifier.GetScalar() == 0.0f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    if (IPhysics* physics = GetIPhysics())
        return physics->GetGravity();
    // test_and_set returns the earlier value, so of several threads arriving together just one
    // logs, until the flag is cleared.
    if (!s_MissingPhysicsWarned.test_and_set())
        WarningString("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a "
                      "default value  of 9.81m/sec/sec for gravity. Disable stripping in Player Settings to fix this.");
    return Vector3f(0.0f, -9.81f, 0.0f);
}

void InitialModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                           ParticleStorage& particles, size_t first, size_t end, const float* dt,
                           bool clearRotationalSpeed, size_t stepStride) const
{
    // Position within the system's length: 2 seconds into 5 gives 0.4. The length must not be
    // zero.
    const float t = state.playbackTime / settings.lengthInSec;
    const Vector3f world = GetGravity();
    const bool local = settings.moveWithTransform != kSimulationSpaceWorld;
    const uint16_t mode = gravityModifier.GetMode();
    if (mode == kMinMaxCurveTwoCurves || mode == kMinMaxCurveTwoScalars)
    {
        const Vector3f g = local ? state.worldToLocal.MultiplyVector3(world) : world;
        // The form is chosen once out here as a template argument, so the loop over particles has
        // no branch on it.
        switch (gravityModifier.GetEvaluateForm())
        {
        case kFormTwoConstants:
            AddGravity<kFormTwoConstants, true>(gravityModifier, particles, first, end, dt, stepStride, g, t);
            break;
        case kFormOptimizedTwoCurves:
            AddGravity<kFormOptimizedTwoCurves, true>(gravityModifier, particles, first, end, dt, stepStride, g, t);
            break;
        default:
            AddGravity<kFormCurve, true>(gravityModifier, particles, first, end, dt, stepStride, g, t);
            break;
        }
    }
    else if (SqrMagnitude(world) > 9.999999e-9f)
    {
        // One modifier for the whole system, folded into the gravity once.
        const Vector3f scaled = world * gravityModifier.Evaluate(t, 0.0f);
        // Turned as a direction, so the emitter's position has no part in it. A modifier of 0.5
        // makes the default gravity -4.905 before this step.
        const Vector3f g = local ? state.worldToLocal.MultiplyVector3(scaled) : scaled;
        AddGravity<kFormConstant, false>(gravityModifier, particles, first, end, dt, stepStride, g, t);
    }
    // Gravity went into the lasting velocity above; the animated part starts again from zero.
    for (int axis = 0; axis < 3; ++axis)
        Zero(particles.animatedVelocity[axis].data(), first, end);
    // Without 3D rotation only axis 2 is cleared, and the arrays for axes 0 and 1 are left alone.
    if (clearRotationalSpeed && particles.usesAngularVelocity)
        for (int axis = particles.uses3DRotation ? 0 : 2; axis < 3; ++axis)
            Zero(particles.angularVelocity[axis].data(), first, end);
}
