/*
 * Turns a requested number of particles into entries of the particle storage. AddNewParticles
 * opens a batch on a group-of-four boundary behind the existing particles, InitializeNewParticles
 * fills it as if each particle had been born at its own moment within the step, and
 * PlaceNewParticles closes the gap and applies the ring buffer, in that order. EmitAtTime drives
 * them for a system's own emission, EmitFromSubEmitter for a batch requested from outside, which
 * it may also step ahead. The count travels by reference and can shrink on the way, at the
 * particle limit or through particles dead at birth.
 */
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/ParticleSubEmitterRequest.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"

namespace
{
// Added to a particle's own seed before the start speed is drawn, so the draw repeats for that
// particle but differs from one on the bare seed.
const uint32_t kStartSpeedRandomOffset = 0x96AA4DE3u;
// The smallest float above 100: a particle aged to it is dead.
const float kAgeJustDead = 100.000008f;

size_t RoundUp4(size_t n)
{
    return (n + 3) & ~size_t(3);
}

size_t RoundUp32(size_t n)
{
    return (n + 31) & ~size_t(31);
}

// The hook carries a plain pointer to the update data, so it must not be kept longer than data
// lives.
ParticleDeathHook DeathHookFor(ParticleSystemUpdateData& data)
{
    return ParticleDeathHook{&TriggerDeathSubEmitters, &data};
}
} // namespace

// Makes room for a batch and returns the index of its first particle, while firstFree receives the
// old particle count. The batch starts at the next multiple of four so that it can be worked on in
// groups: with 5 particles and a count of 6 it starts at 8, firstFree is 5 and the storage is
// sized to 8 + 8 = 16. Slots 5 to 7 and 14 to 15 are fillers until PlaceNewParticles runs. count
// is lowered to the room left and may come back as 0.
size_t ParticleSystem::AddNewParticles(size_t& count, size_t& firstFree)
{
    ParticleStorage& particles = *m_Particles;
    const size_t current = particles.count();
    // Signed arithmetic lets a limit below the current count show up as negative room instead of
    // wrapping to a huge number.
    int64_t end = static_cast<int64_t>(current) + static_cast<int64_t>(count);
    // The ring buffer modes may pass the limit here; PlaceNewParticles deals with the surplus.
    if (m_ReadOnlyState->ringBufferMode == 0)
        end = std::min<int64_t>(end, m_Modules->initial.maxNumParticles);
    // A limit lowered under a running system leaves no room rather than cutting its particles.
    const int64_t room = end - static_cast<int64_t>(current);
    if (room <= 0)
    {
        count = 0;
        firstFree = current;
        return current;
    }
    count = std::min<size_t>(count, static_cast<size_t>(room));
    const size_t size = RoundUp4(current) + RoundUp4(count);
    // Module loops may start a group at any particle: three past the last stay inside the arrays.
    if (particles.capacity() < RoundUp32(size + 3))
        particles.reserve(RoundUp32(size + 3));
    particles.resize(size);
    firstFree = current;
    return RoundUp4(current);
}

void ParticleSystem::PlaceNewParticles(ParticleSystemUpdateData& data, size_t first, size_t firstFree, size_t count,
                                       int32_t limit)
{
    ParticleStorage& particles = *m_Particles;
    ParticleSystemState& state = *m_State;
    // The gap is filled from the tail of the batch, which takes at most three copies instead of
    // shifting the whole batch. With firstFree 5, first 8 and count 6, from is 11 and particles 11
    // to 13 land in 5 to 7, leaving 11 in a row. With count 2 both move, from 8 and 9 to 5 and 6.
    // The order within a batch is therefore not kept.
    if (first != firstFree)
    {
        const size_t size = particles.count();
        const size_t gap = first - firstFree;
        const size_t from = first + count - std::min(count, gap);
        const size_t to = std::min(size, first + count);
        for (size_t i = from, j = firstFree; i < to; ++i, ++j)
            particles.copyParticle(j, i);
    }
    particles.resize(firstFree + count);
    const size_t total = particles.count();
    const int32_t mode = m_ReadOnlyState->ringBufferMode;
    // Mode 0 was already held to the limit by AddNewParticles, and a negative limit means no limit
    // for the ring modes.
    if (mode == 0 || limit < 0 || total <= static_cast<size_t>(limit))
        return;
    const size_t m = static_cast<size_t>(limit);
    const ParticleDeathHook hook = DeathHookFor(data);
    if (mode == 1)
    {
        // With no slot to reuse, the remainder by m below would divide by zero, so each particle
        // gets its death hook and the storage ends up empty.
        if (m == 0)
        {
            for (size_t i = 0; i < total; ++i)
                hook.function(hook.context, particles, i);
            state.ringBufferIndex = 0;
        }
        else
        {
            // Each surplus particle takes the slot at ringBufferIndex, whose occupant gets its
            // death hook first, while its data is still there. With m 4, total 6 and index 3,
            // particle 4 goes to slot 3, the index wraps to (3 + 1) % 4 = 0, particle 5 goes to
            // slot 0 and the index ends at 1.
            for (size_t i = m; i < total; ++i)
            {
                const size_t slot = static_cast<size_t>(state.ringBufferIndex);
                hook.function(hook.context, particles, slot);
                particles.copyParticle(slot, i);
                state.ringBufferIndex = static_cast<int32_t>((slot + 1) % m);
            }
        }
        particles.resize(m);
        return;
    }
    if (m == 0)
    {
        state.ringBufferIndex = 0;
        return;
    }
    // The displaced particles live on at the end until they die.
    particles.resize(total + 1);
    // Swaps each particle of the batch with the occupant of the next ring slot, using the extra
    // entry at total as the temporary. No death hook runs, because nothing dies here.
    for (size_t i = firstFree; i < total; ++i)
    {
        const size_t slot = static_cast<size_t>(state.ringBufferIndex);
        particles.copyParticle(total, slot);
        particles.copyParticle(slot, i);
        particles.copyParticle(i, total);
        state.ringBufferIndex = static_cast<int32_t>((slot + 1) % m);
    }
    particles.resize(total);
}

// time is the cycle time at the end of the step and span the seconds it covers, so births lie
// between (time - span) / length and time / length: with time 2, span 0.5 and length 5, between
// 0.3 and 0.4. The start is negative when the step reaches back before the cycle began;
// InitializeNewParticles clamps the birth times. The first spreadCount particles of the batch are
// spaced over the step, the others are born at its end.
void ParticleSystem::EmitAtTime(ParticleSystemUpdateData& data, size_t spreadCount, size_t count, float time,
                                float span, float extraSteps)
{
    if (count == 0)
        return;
    size_t firstFree = 0;
    const size_t first = AddNewParticles(count, firstFree);
    // When no room was left, first equals firstFree and the placing below changes nothing.
    if (count > 0)
    {
        const ParticleSystemState& state = *m_State;
        const float length = m_ReadOnlyState->lengthInSec;
        const int32_t space = m_ReadOnlyState->moveWithTransform;
        const bool world = space == kSimulationSpaceWorld;
        // World-space particles do not follow the emitter, so its velocity is passed on for them;
        // in the other spaces a zero velocity switches that correction off.
        const Vector3f inherited = world ? state.emitterVelocity : Vector3f(0.0f, 0.0f, 0.0f);
        const Matrix4x4f emitter = space == kSimulationSpaceLocal ? Matrix4x4f::identity : state.emitterToSimulation;
        InitializeNewParticles(data, m_State->emissionState, world, inherited, emitter, first, (time - span) / length,
                               span, extraSteps, time / length, spreadCount, count, true);
    }
    PlaceNewParticles(data, first, firstFree, count, m_Modules->initial.maxNumParticles);
}

// Gives the batch its start values, shape placement and start speed, runs the first module stage
// and then catches each particle up from its birth to the end of the step. The per-slot loops also
// cover the fillers up to the storage size, while the modules and the kill loop end at first +
// count. startTime and endTime are fractions of the cycle, span is in seconds. On return count
// holds the particles still alive.
void ParticleSystem::InitializeNewParticles(ParticleSystemUpdateData& data, ParticleSystemEmissionState& emission,
                                            bool worldSpace, const Vector3f& inheritedVelocity,
                                            const Matrix4x4f& emitter, size_t first, float startTime, float span,
                                            float extraSteps, float endTime, size_t spreadCount, size_t& count,
                                            bool withShape)
{
    ParticleStorage& particles = *m_Particles;
    ParticleSystemModules& modules = *m_Modules;
    const size_t end = first + count;
    // A sub-emitter batch draws from its trigger's generator, whatever order the batches come in.
    Rand4 batchRandom;
    // Compared by address: EmitAtTime passes the system's own state, so its batches go on drawing
    // from the module's generator.
    const bool ownBatch = &emission == &m_State->emissionState;
    if (!ownBatch)
        batchRandom.SetSeed(emission.random.Get());
    modules.initial.Start(particles, ownBatch ? modules.initial.random : batchRandom, emitter, first, end,
                          m_State->playbackTime / m_ReadOnlyState->lengthInSec);
    if (modules.lights.GetEnabled())
        modules.lights.SelectNewParticles(particles, first, count);
    const float spacing = emission.inverseAmount;
    const float carry = emission.fractionalCarry;
    if (modules.shape.GetEnabled())
    {
        const ShapeEmissionTiming timing = spreadCount > 0 ? ShapeEmissionTiming{spacing, carry}
                                                           : ShapeEmissionTiming{0.0f, 0.0f};
        PlaceParticles(modules.shape, *m_State, particles, timing, MakeShapeEmissionFrame(emitter), first, withShape,
                       count);
    }
    const bool sizesEachStep = NeedsSizesEachStep();
    const float speed = m_ReadOnlyState->simulationSpeed;
    // The emitter's movement is measured in unscaled seconds and span in simulated ones: at speed
    // 2 a span of 0.04 is 0.02 seconds of emitter travel. A speed of 0 gives no shift instead of a
    // division by zero.
    const float back = speed > 0.0f ? span / speed : 0.0f;
    const size_t size = particles.count();
    const size_t slots = size - first;
    // One block holds the three arrays in a row, with age last so that its padding can follow it.
    dynamic_array<float> scratch(kMemTempAlloc);
    // The ages are read in whole groups of four by the modules.
    const size_t paddedSlots = (slots + 3) & ~size_t(3);
    scratch.resize_uninitialized(2 * slots + paddedSlots);
    float* __restrict fraction = scratch.data();
    float* __restrict birth = fraction + slots;
    float* __restrict age = birth + slots;
    for (size_t k = 0; k < slots; ++k)
    {
        // fraction tells how far back from the end of the step a particle was born. With spacing
        // 0.25 and carry 0.5, k = 1 gives 0.375; for span 0.4, startTime 0.2 and endTime 0.3 that
        // makes an age of 0.15 and a birth time of 0.3 - 0.0375 = 0.2625. Particles past
        // spreadCount, such as a burst, get 0.000001 and so are practically new.
        const float h = k < spreadCount ? spacing * (carry + static_cast<float>(k)) : 0.0f;
        fraction[k] = std::min(std::max(h, 0.000001f), 1.0f);
        age[k] = span * fraction[k];
        birth[k] = std::min(std::max(endTime + fraction[k] * (startTime - endTime), 0.0f), 1.0f);
    }
    // The speed goes in before the modules run, so that they and the move below work with the full
    // velocity rather than the bare start direction.
    ApplyStartSpeed(first, size, inheritedVelocity, birth, true, worldSpace);
    if (first < end)
    {
        std::fill(age + slots, age + paddedSlots, 0.0f);
        UpdateModulesStage1(data, first, end, age, false, true);
    }
    // agePercent reaches 100 at the end of life: 0.15 seconds of a 2-second life add 7.5. The cap
    // lies just above 100 so that the test in the kill loop still finds the dead.
    float* __restrict ages = particles.agePercent.data() + first;
    const float* __restrict inverse = particles.invStartLifetime.data() + first;
    for (size_t k = 0; k < slots; ++k)
        ages[k] = std::min(ages[k] + age[k] * 100.0f * inverse[k], kAgeJustDead);
    // Two movements are made up for. The emitter was elsewhere when the particle was born, so the
    // position goes back along inheritedVelocity by back * (extraSteps + fraction), where
    // extraSteps adds whole spans. Then the particle travels for its own age at its velocity plus
    // the animated part.
    for (int axis = 0; axis < 3; ++axis)
    {
        float* __restrict position = particles.position[axis].data() + first;
        const float* __restrict velocity = particles.velocity[axis].data() + first;
        const float* __restrict animated = particles.animatedVelocity[axis].data() + first;
        const float* modifier = particles.usesSpeedModifier ? particles.speedModifier.data() + first : nullptr;
        const float inherited = -back * inheritedVelocity[axis];
        for (size_t k = 0; k < slots; ++k)
            position[k] += inherited * (extraSteps + fraction[k]) +
                           (velocity[k] + animated[k]) * (modifier != nullptr ? modifier[k] : 1.0f) * age[k];
    }
    // Without 3D rotation just axis 2 turns.
    if (particles.usesAngularVelocity)
        for (int axis = particles.uses3DRotation ? 0 : 2; axis < 3; ++axis)
            for (size_t k = 0; k < slots; ++k)
                particles.rotation[axis][first + k] += particles.angularVelocity[axis][first + k] * age[k];
    if (sizesEachStep && first < end)
        UpdateSizes(first, end);
    // New particles feed their birth sub-emitters for the time since each was born.
    if (first < end && m_Modules->sub.GetEnabled())
        for (size_t group = first; group < end; group += 4)
            m_Modules->sub.Update(data, particles, group, std::min(group + 4, end), age + (group - first));
    // Born older than its lifetime: dead at birth and not counted.
    const ParticleDeathHook hook = DeathHookFor(data);
    size_t live = end;
    // i stays put after a kill, so the loop depends on killParticle lowering live, and whatever
    // then sits in the slot is tested as well.
    for (size_t i = first; i < live;)
    {
        if (particles.agePercent[i] > 100.0f)
            particles.killParticle(i, live, &hook);
        else
            ++i;
    }
    count = live - first;
}

// Multiplies the velocity, which holds the start direction until now, by the start speed at each
// particle's birth time. birthTimes is indexed from first, not from the start of the storage. The
// inherited velocity is applied after the multiplication, so the start speed does not scale it.
void ParticleSystem::ApplyStartSpeed(size_t first, size_t end, const Vector3f& emitterVelocity,
                                     const float* birthTimes, bool applyStartSpeed, bool worldSpace)
{
    ParticleStorage& particles = *m_Particles;
    const ParticleSystemModules& modules = *m_Modules;
    if (applyStartSpeed)
    {
        const MinMaxCurve& startSpeed = modules.initial.startSpeed;
        // A constant needs no draw.
        const bool draws = startSpeed.GetMode() != kMinMaxCurveScalar && startSpeed.GetMode() != kMinMaxCurveCurve;
        for (size_t i = first; i < end; ++i)
        {
            const float r = draws ? RandomFromSeed(particles.randomSeed[i] + kStartSpeedRandomOffset) : 0.0f;
            const float speed = startSpeed.Evaluate(birthTimes[i - first], r);
            for (int axis = 0; axis < 3; ++axis)
                particles.velocity[axis][i] *= speed;
        }
    }
    if (worldSpace && modules.inheritVelocity.GetEnabled())
        modules.inheritVelocity.ApplyAtBirth(particles, first, end, emitterVelocity);
}

// Switches on the optional arrays the enabled modules need; testing the uses flag first keeps an
// existing array from being enabled again. InitializeNewParticles relies on these flags to decide
// whether it may touch the speed modifier and the angular velocity. Trail history, 3D rotation and
// 3D size can also be switched off here, by clearing the flag.
void ParticleSystem::EnsureParticleArrays()
{
    ParticleStorage& particles = *m_Particles;
    const ParticleSystemModules& modules = *m_Modules;
    // Without a renderer class yet every system draws as billboards: no rotation axes, no noise streams.
    const bool wants3DRotation = (modules.initial.GetEnabled() && modules.initial.rotation3D) ||
                                 (modules.shape.GetEnabled() && modules.shape.alignToDirection) ||
                                 (modules.rotation.GetEnabled() && modules.rotation.separateAxes) ||
                                 (modules.rotationBySpeed.GetEnabled() && modules.rotationBySpeed.separateAxes);
    if (wants3DRotation && !particles.uses3DRotation)
        particles.enable3DRotation();
    if ((modules.rotation.GetEnabled() || modules.rotationBySpeed.GetEnabled()) && !particles.usesAngularVelocity)
        particles.enableAngularVelocity();
    const bool wants3DSize = (modules.initial.GetEnabled() && modules.initial.size3D) ||
                             (modules.size.GetEnabled() && modules.size.separateAxes) ||
                             (modules.sizeBySpeed.GetEnabled() && modules.sizeBySpeed.separateAxes);
    if (wants3DSize && !particles.uses3DSize)
        particles.enable3DSize();
    if ((modules.size.GetEnabled() || modules.sizeBySpeed.GetEnabled()) && !particles.usesCurrentSize)
        particles.enableCurrentSize();
    for (int stream = 0; stream < CustomDataModule::kStreamCount; ++stream)
        if (modules.customData.GetEnabled() && modules.customData.mode[stream] != kCustomDataDisabled &&
            !particles.usesCustomData[stream])
            particles.enableCustomData(stream);
    const uint16_t inheritMode = modules.inheritVelocity.m_Curve.GetMode();
    if (modules.inheritVelocity.GetEnabled() && modules.inheritVelocity.m_Mode == 0 &&
        (inheritMode == kMinMaxCurveCurve || inheritMode == kMinMaxCurveTwoCurves) && !particles.usesEmitterVelocity)
        particles.enableEmitterVelocity();
    // The noise scales sizes through the impulse it leaves.
    if (modules.noise.GetEnabled() && modules.noise.sizeAmount.GetScalar() > 0.0f)
    {
        if (!particles.usesNoiseImpulse)
            particles.enableNoiseImpulse();
        if (!particles.usesCurrentSize)
            particles.enableCurrentSize();
    }
    // A constant modifier of 1 changes nothing, and InitializeNewParticles uses 1 when the array
    // is absent, so no array is made for it.
    const MinMaxCurve& speedModifier = modules.velocity.speedModifier;
    if (modules.velocity.GetEnabled() &&
        !(speedModifier.GetMode() == kMinMaxCurveScalar && speedModifier.GetScalar() == 1.0f) &&
        !particles.usesSpeedModifier)
        particles.enableSpeedModifier();
    if (modules.trail.GetEnabled() && modules.trail.mode == 0)
    {
        if (!particles.usesTrailHistory)
            particles.enableTrailHistory();
    }
    else
        particles.usesTrailHistory = 0;
    if (modules.lights.GetEnabled() && !particles.usesLights)
        particles.enableLights();
    // Particles emitted with three axes still need them after the modules stop asking, so the flag
    // stays up while emittedWith3DRotation is set. Sizes follow the same rule.
    if (!wants3DRotation && !m_State->emittedWith3DRotation)
        particles.uses3DRotation = 0;
    if (!wants3DSize && !m_State->emittedWith3DSize)
        particles.uses3DSize = 0;
}

// Emits one requested batch at a world-space position and velocity, then simulates it for
// timeAhead. data may be null, in which case a local update data over the request's span serves
// for this call.
void ParticleSystem::EmitFromSubEmitter(ParticleSystemUpdateData* data, const ParticleSubEmitterRequest& request)
{
    if (request.count == 0)
        return;
    ParticleSystemUpdateData local(*this, request.span);
    ParticleSystemUpdateData& work = data != nullptr ? *data : local;
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& settings = *m_ReadOnlyState;
    ParticleSystemModules& modules = *m_Modules;
    float ahead = request.timeAhead;
    // While playing, a batch that would outlive its start lifetime before catching up is not
    // created at all.
    if (::IsPlaying() && ahead >= modules.initial.startLifetime.GetScalar())
        return;

    const float length = Magnitude(request.velocity);
    const bool hasDirection = length >= 0.00001f;
    Matrix3x3f look;
    look.SetIdentity();
    if (hasDirection)
    {
        const Vector3f direction = request.velocity / length;
        // The up vector leans towards Y as the direction nears the Z axis and towards Z as it
        // turns away: (0, 0, 1) gets up (0, 1, 0), and (0, 1, 0) gets up (0, 0, 1). If no rotation
        // can be built from the pair, the identity stands in.
        const float c = std::fabs(direction.z);
        const Vector3f up = c * Vector3f(0.0f, 1.0f, 0.0f) + (1.0f - c) * Vector3f(0.0f, 0.0f, 1.0f);
        if (!LookRotationToMatrix(direction, up, look))
            look.SetIdentity();
    }
    Matrix4x4f emitter(look);
    MultiplyMatrices4x4(emitter, Matrix4x4f(state.localRotation));
    // Elements 12 to 14 are the translation. They are set after the rotations are combined, so the
    // position itself is not rotated.
    emitter.m_Data[12] = request.position.x;
    emitter.m_Data[13] = request.position.y;
    emitter.m_Data[14] = request.position.z;
    Vector3f velocity = request.velocity;
    // The request is in world space, so matrix and velocity are brought into the space this system
    // simulates in.
    if (settings.moveWithTransform != kSimulationSpaceWorld)
    {
        Matrix4x4f world = emitter;
        MultiplyMatrices3x4(state.worldToLocal, world, emitter);
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    emitter.Scale(state.emitterScale);

    float step = GetStepSize(true, false, ahead);
    // Long catch-ups take coarser steps to bound the work: 6 seconds at a step of 0.02 would need
    // 300 sub-steps, at 0.2 they need 30. A short duration caps the step further.
    if (ahead > 10.0f && step <= 1.0f)
        step = std::min(settings.lengthInSec, 1.0f);
    else if (ahead > 5.0f && ahead <= 10.0f && step <= 0.2f)
        step = std::min(settings.lengthInSec, 0.2f);

    // Borrowed from the caller's request, so it is reset to null once the batch is initialised.
    modules.initial.inherited = &request.inherited;
    size_t count = static_cast<size_t>(request.count);
    size_t firstFree = 0;
    const size_t first = AddNewParticles(count, firstFree);
    if (count > 0)
    {
        const bool withShape = SqrMagnitude(request.inherited.axisOfRotation) < 0.00001f;
        InitializeNewParticles(work, *request.emission, true, velocity, emitter, first, request.startTime,
                               request.span, 0.0f, request.endTime, request.spreadCount, count, withShape);
    }
    modules.initial.inherited = nullptr;
    // A step close to zero would hardly use up the time ahead, so the catch-up is skipped.
    if (count > 0 && step > 0.0001f)
    {
        // The fillers after the batch are not particles of their own while it is stepped ahead.
        ParticleStorage& particles = *m_Particles;
        particles.resize(first + count);
        // The range end is read anew each round because particles may die in a sub-step. A rest
        // shorter than one step is not simulated.
        while (ahead >= step && particles.count() > first && count > 0)
        {
            UpdateSubStep(work, first, particles.count(), &count, step);
            ahead -= step;
        }
        if (!NeedsSizesEachStep())
            UpdateSizes(first, particles.count());
        // The count is held to what the storage still has behind first before the batch is moved
        // into place.
        count = particles.count() > first ? std::min(count, particles.count() - first) : 0;
    }
    PlaceNewParticles(work, first, firstFree, count, modules.initial.maxNumParticles);
}
