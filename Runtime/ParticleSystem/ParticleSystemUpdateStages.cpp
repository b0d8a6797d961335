/*
 * Carries a system's particles through one update, either step by step or in one analytic jump.
 * RunTimeSteps cuts the owed time into sub-steps; normally each one moves the existing particles
 * and then emits, while a procedural fast-forward only ages the batches that QueueEmission
 * records. EmitQueued turns those batches into particles by formula, so it has to be called once
 * the loop has finished ageing them. The stages share the clock, start delay and emission state
 * held in ParticleSystemState. ComputeRenderColors stands apart and only reads the particles to
 * produce their draw colours.
 */
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemBounds.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"

namespace
{
// The gravity the initial module pulls with, scaled by its modifier's constant.
Vector3f ParticleGravity(const ParticleSystemModules& modules)
{
    const InitialModule& initial = modules.initial;
    return initial.GetGravity() * initial.gravityModifier.GetScalar();
}

// Splits the float into exponent and mantissa and fits the mantissa's logarithm with a cubic. The
// cubic is 0 at m = 0 and its coefficients add up to 1 at m = 1, so neighbouring powers of two
// join without a jump. x must be a positive normal number: the sign bit is ignored, and zero would
// come out as -127.
float Log2Approximation(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    const float e = static_cast<float>(static_cast<int32_t>((bits >> 23) & 0xFF) - 127);
    const uint32_t mantissaBits = (bits & 0x7FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy(&m, &mantissaBits, 4);
    m -= 1.0f;
    return e + m * 1.4379071f + m * m * (m * 0.19438113f - 0.6322882f);
}

// floor keeps f in [0, 1) for negative z too: -2.25 gives whole -3 and f 0.75. The quadratic runs
// from 1 to 2 over that range, so the curve has no jump at whole numbers.
float Exp2Approximation(float z)
{
    const float whole = std::floor(z);
    const float f = z - whole;
    return std::ldexp(1.0f + f * 0.6822701f + f * f * 0.31772992f, static_cast<int>(whole));
}

// Follows the sRGB curve, with the power of 2.4 taken through the two approximations: 128 gives c
// of about 0.502, a linear value of about 0.217 and a result of 55.
uint8_t ToLinearChannel(uint8_t value)
{
    const float c = value / 255.0f;
    float linear;
    if (c <= 0.04045f)
        linear = c / 12.92f;
    else
        linear = Exp2Approximation(std::max(2.4f * Log2Approximation((c + 0.055f) / 1.055f), -127.0f));
    linear = std::min(std::max(linear, 0.0f), 1.0f);
    return static_cast<uint8_t>(linear * 255.0f + 0.5f);
}
} // namespace

ShapeEmissionFrame MakeShapeEmissionFrame(const Matrix4x4f& emitter)
{
    ShapeEmissionFrame frame;
    frame.axis[0] = emitter.GetAxisX();
    frame.axis[1] = emitter.GetAxisY();
    frame.axis[2] = emitter.GetAxisZ();
    frame.origin = emitter.GetPosition();
    return frame;
}

// A delay of 0.3 and a step of 0.5 return 0.2 and leave the delay at 0; a delay of 1.0 returns 0
// and leaves 0.5. Without a delay the whole step comes back.
float ConsumeStartDelay(float& delay, float step)
{
    if (delay <= 0.0f)
        return step;
    delay -= step;
    const float left = delay > -0.0f ? 0.0f : -delay;
    delay = std::max(delay, 0.0f);
    return left;
}

void UpdateModulesStage1(ParticleSystemUpdateData& data, size_t first, size_t end, const float* steps, bool withShape,
                         bool perParticleSteps)
{
    ParticleSystemModules& modules = data.system->GetModules();
    // Comes before the range check, so the shape's phases advance even when there is no particle
    // to move.
    if (withShape && modules.shape.GetEnabled())
        modules.shape.UpdatePhases(data.state->playbackTime, data.readOnlyState->lengthInSec, steps[0]);
    ParticleStorage& particles = data.system->GetParticles();
    end = std::min(end, particles.count());
    if (first >= end)
        return;
    // Distance from one group's times to the next: 0 makes each group read steps[0] to steps[3], 4
    // sends the second group to steps[4] to steps[7].
    const size_t stride = perParticleSteps ? 4 : 0;
    const float flip = modules.initial.randomizeRotationDirection;
    // Gravity first; the spin modules then add to angular velocities the initial module set to 0.
    const bool spins = modules.rotation.GetEnabled() || modules.rotationBySpeed.GetEnabled();
    modules.initial.Update(*data.readOnlyState, *data.state, particles, first, end, steps, spins, stride);
    if (modules.externalForces.GetEnabled())
        modules.externalForces.Update(data, particles, first, end, steps, stride);
    if (modules.rotation.GetEnabled())
        modules.rotation.Update(particles, flip, first, end);
    if (modules.velocity.GetEnabled())
        modules.velocity.Update(*data.readOnlyState, *data.state, particles, first, end, steps, stride);
    // Birth groups keep the field where the frame's update left it.
    if (modules.noise.GetEnabled())
        modules.noise.Update(*data.readOnlyState, particles, first, end, steps, stride, !perParticleSteps,
                             data.state->playbackTime);
    if (modules.inheritVelocity.GetEnabled())
        modules.inheritVelocity.Update(*data.readOnlyState, *data.state, particles, first, end);
    if (modules.force.GetEnabled())
        modules.force.Update(*data.readOnlyState, *data.state, particles, first, end, steps, stride);
    if (modules.clampVelocity.GetEnabled())
        modules.clampVelocity.Update(*data.readOnlyState, *data.state, particles, first, end, steps, stride);
    // Placed after the velocity limit, so the spin follows the limited speed.
    if (modules.rotationBySpeed.GetEnabled())
        modules.rotationBySpeed.Update(particles, flip, first, end);
    if (modules.customData.GetEnabled())
        modules.customData.Update(particles, first, end);
}

void UpdateModulesStage2(ParticleSystemUpdateData& data, size_t first, size_t end, float step)
{
    ParticleSystem& system = *data.system;
    ParticleSystemModules& modules = system.GetModules();
    ParticleStorage& particles = system.GetParticles();
    end = std::min(end, particles.count());
    const float steps[4] = {step, step, step, step};
    // Collisions see the sizes of the step before, as they were when the particles moved.
    if (first < end && modules.collision.GetEnabled())
        modules.collision.Update(data, particles, first, end, steps);
    // Collisions can kill particles and shorten the store, so the range is clamped again.
    end = std::min(end, particles.count());
    if (modules.trigger.GetEnabled())
        modules.trigger.Update(data, particles, first, end, steps);
    if (modules.lights.GetEnabled())
        modules.lights.Update(modules, *data.readOnlyState, *data.state, particles, first, end);
    if (modules.trail.GetEnabled() && modules.trail.mode == kTrailModePerParticle && particles.usesTrailHistory)
        modules.trail.Update(*data.readOnlyState, *data.state, particles, first, end, step);
    if (first < end && system.NeedsSizesEachStep())
        system.UpdateSizes(first, end);
    if (first < end && modules.sub.GetEnabled())
        modules.sub.Update(data, particles, first, end, steps);
}

void RunTimeSteps(ParticleSystemUpdateData& data, uint32_t flags, float step)
{
    ParticleSystem& system = *data.system;
    ParticleSystemState& state = *data.state;
    const ParticleSystemReadOnlyState& settings = *data.readOnlyState;
    const ParticleSystemModules& modules = system.GetModules();
    const bool fixedSteps = (flags & kParticleUpdateFixedSteps) != 0;
    const bool fastForward = (flags & kParticleUpdateProceduralFastForward) != 0;
    const float length = settings.lengthInSec;
    const float entryPlayback = state.playbackTime;
    float h = step;
    // With fixed steps, a remainder shorter than h stays in timeToSimulate for a later update;
    // otherwise the last sub-step shrinks to what is owed.
    while (state.timeToSimulate >= (fixedSteps ? h : 1e-6f))
    {
        // Large debts are paid in long sub-steps.
        const float owed = state.timeToSimulate;
        // With 12 seconds owed, a step of 0.02 and a duration of 5, h is 1 until 5 seconds are
        // left and 0.02 from there on. The middle branch keeps an h already above 0.2.
        if (owed > 10.0f)
            h = h > 1.0f ? h : std::min(length, 1.0f);
        else if (owed > 5.0f)
            h = h > 0.2f ? h : std::min(length, 0.2f);
        else
            h = std::min(owed, step);

        // When a step covers the whole duration, the nudge keeps t0 apart from t1 even if the
        // playback clock comes back to where it was.
        const float t0 = state.playbackTime + (h >= length ? 1e-6f : 0.0f);
        // The clock moves only by the part of the step that the delay does not absorb, and stands
        // still while the delay is at least h.
        if (state.delayRemaining < h)
            state.AdvanceTime(settings, h - state.delayRemaining);
        const float t1 = state.playbackTime;
        if (!settings.looping && state.playbackTime >= length && !state.stopEmitting)
            system.StopEmittingAtEnd(true);

        // Ageing and moving come before this sub-step's emission, so a batch queued below is first
        // aged by the next sub-step, and new particles do not get the full h on top of their own
        // advance.
        if (fastForward)
            for (ParticleSystemEmissionBatch& batch : state.deferredEmissions)
                batch.age += h;
        else
            ParticleSystem::UpdateSubStep(data, 0, system.GetParticles().count(), nullptr, h, true);

        if (!state.stopEmitting)
        {
            float e = h;
            if (entryPlayback == 0.0f)
                e = ConsumeStartDelay(state.delayRemaining, e);
            if (e > 0.0f && modules.emission.GetEnabled())
            {
                uint64_t rateCount = 0;
                const uint64_t total = EmissionModule::EmitOverTime(state.emissionState, rateCount,
                                                                    modules.emission.m_Data, t0, t1, length);
                // On the direct path the last argument counts the sub-steps still owed after this
                // one: 0.06 owed with h at 0.02 gives 2.
                if (fastForward)
                    QueueEmission(data, rateCount, total, t1, e);
                else
                    system.EmitAtTime(data, static_cast<size_t>(rateCount), static_cast<size_t>(total), t1, e,
                                      std::max(owed / h - 1.0f, 0.0f));
            }
        }
        state.timeToSimulate -= h;
        // Force fields look at the bounds between sub-steps.
        if (!fastForward && state.timeToSimulate >= h && modules.externalForces.GetEnabled())
            UpdateParticleSystemBounds(system);
    }
    if (!system.NeedsSizesEachStep())
        system.UpdateSizes(0, system.GetParticles().count());
}

// Outside the ring buffer modes, the particles of all queued batches together are capped at
// maxNumParticles, with a negative maximum counting as 0. With a maximum of 100 and 90 queued, a
// request for 20 is recorded as 10; once the cap is reached nothing is recorded.
void QueueEmission(ParticleSystemUpdateData& data, uint64_t rateCount, uint64_t count, float time, float duration)
{
    if (count == 0)
        return;
    ParticleSystemState& state = *data.state;
    uint64_t queued = 0;
    for (const ParticleSystemEmissionBatch& batch : state.deferredEmissions)
        queued += batch.count;
    uint64_t total = queued + count;
    if (data.readOnlyState->ringBufferMode == 0)
        total = std::min<uint64_t>(total, static_cast<uint64_t>(
                                              std::max(data.system->GetModules().initial.maxNumParticles, 0)));
    if (total <= queued)
        return;
    // The carry and spacing are copied now, because later sub-steps hand the same emission state
    // to EmitOverTime again.
    state.deferredEmissions.push_back(ParticleSystemEmissionBatch{time, 0.0f, state.emissionState.fractionalCarry,
                                                                  state.emissionState.inverseAmount * duration,
                                                                  static_cast<uint32_t>(total - queued), rateCount});
}

// Rebuilds the store from index 0, replacing the particles it held; with an empty queue it leaves
// the store alone. The order matters: the shape writes directions into velocity, the loop after it
// turns them into real velocities, and only then are the dead removed.
void EmitQueued(ParticleSystemUpdateData& data)
{
    ParticleSystemState& state = *data.state;
    if (state.deferredEmissions.empty())
        return;
    ParticleSystem& system = *data.system;
    ParticleStorage& particles = system.GetParticles();
    ParticleSystemModules& modules = system.GetModules();
    const ParticleSystemReadOnlyState& settings = *data.readOnlyState;

    Vector3f gravity = ParticleGravity(modules);
    if (settings.moveWithTransform != kSimulationSpaceWorld)
        gravity = state.worldToLocal.MultiplyVector3(gravity);

    size_t total = 0;
    for (const ParticleSystemEmissionBatch& batch : state.deferredEmissions)
        total += batch.count;
    // Rounding down to a multiple of 32 still leaves at least total + 3 slots, enough to fill the
    // last group of four: 100 gives 128, and 30 gives 64.
    const size_t reserve = (total + 34) & ~size_t(31);
    if (particles.capacity() < reserve)
        particles.reserve(reserve);
    particles.resize(total);

    const Matrix4x4f emitter = settings.moveWithTransform == kSimulationSpaceLocal ? Matrix4x4f::identity
                                                                                     : state.emitterToSimulation;
    // Each record's particles come out with the age they have reached; groups already dead are not
    // made, so a particle's place says nothing of its lane and its age is read back from it.
    size_t created = 0;
    const size_t padded = (total + 3) & ~size_t(3);
    dynamic_array<float> times(kMemTempAlloc);
    times.resize_uninitialized(padded);
    for (const ParticleSystemEmissionBatch& batch : state.deferredEmissions)
    {
        const size_t first = created;
        modules.initial.StartReplayed(settings, particles, emitter, state.emitterVelocity, batch, created);
        std::fill(times.begin() + first, times.begin() + created, batch.time / settings.lengthInSec);
    }
    // The emitted records are spent.
    state.deferredEmissions.clear();
    particles.resize(created);
    if (created == 0)
        return;
    if (modules.shape.GetEnabled())
    {
        PlaceParticles(modules.shape, state, particles, ShapeEmissionTiming{0.0f, 0.0f}, MakeShapeEmissionFrame(emitter),
                       0, true, created);
    }

    const MinMaxCurve& startSpeed = modules.initial.startSpeed;
    // Solves constant acceleration for the particle's whole age at once. At 50 percent of a 4
    // second lifetime the age is 0.5 / 0.25 = 2; with speed 5 straight up and gravity -9.81, the
    // height changes by -19.62 + 10 = -9.62 and the vertical velocity becomes -14.62.
    for (size_t i = 0; i < created; ++i)
    {
        const float speed = startSpeed.Evaluate(times[i], RandomFromSeed(particles.randomSeed[i] + 2527743459u));
        const float age = particles.agePercent[i] * 0.01f / particles.invStartLifetime[i];
        for (int axis = 0; axis < 3; ++axis)
        {
            const float direction = particles.velocity[axis][i];
            particles.position[axis][i] += 0.5f * gravity[axis] * age * age + age * speed * direction;
            particles.velocity[axis][i] = speed * direction + gravity[axis] * age;
        }
    }
    if (modules.force.GetEnabled())
        modules.force.UpdateProcedural(settings, state, particles);
    const ParticleDeathHook hook{&TriggerDeathSubEmitters, &data};
    size_t live = created;
    // Each group is scanned from its last particle down, and a group that lost one is scanned
    // again, since another dead particle may have been moved into the freed slot. An age of
    // exactly 100 percent survives.
    for (size_t group = 0; group < live;)
    {
        bool killed = false;
        for (size_t i = std::min(group + 4, live); i-- > group;)
            if (particles.agePercent[i] > 100.0f)
            {
                particles.killParticle(i, live, &hook);
                killed = true;
            }
        if (!killed)
            group += 4;
    }
    particles.resize(live);
    // Comes after the removal, so it works on the survivors only.
    if (modules.velocity.GetEnabled())
        modules.velocity.UpdateClosedForm(settings, state, particles);
    system.UpdateSizes(0, live);
}

void ComputeRenderColors(const ParticleSystemModules& modules, const ParticleStorage& particles, ColorRGBA32* output,
                         float* frames, bool linear)
{
    const size_t count = particles.count();
    // Output must have room for the rounded-up count: 5 particles write 8 colours, unless the
    // colour array's capacity is smaller.
    const size_t padded = std::min((count + 3) & ~size_t(3), particles.color.capacity());
    std::copy(particles.color.data(), particles.color.data() + padded, output);
    if (modules.color.GetEnabled())
        modules.color.Update(particles, output, 0, count);
    if (modules.colorBySpeed.GetEnabled())
        modules.colorBySpeed.Update(particles, output, 0, count);
    if (frames != nullptr && modules.uv.GetEnabled())
        modules.uv.Update(particles, frames, 0, count);
    // Conversion comes last, so the colour modules work on the channels as stored.
    if (!linear)
        return;
    for (size_t i = 0; i < padded; ++i)
    {
        output[i].r = ToLinearChannel(output[i].r);
        output[i].g = ToLinearChannel(output[i].g);
        output[i].b = ToLinearChannel(output[i].b);
    }
}
