/*
 * Controls a particle system's playback: starting, prewarming, running ahead, clearing, stopping,
 * waking from culling and emitting on request. Play and Simulate call each other: a restarting
 * Play may prewarm through Simulate, which calls Play back with prewarming off and then runs the
 * updates. They communicate through flags in the shared state, chiefly playState, needRestart,
 * stopEmitting and culled, so the order in which these are set around Clear and Play matters. The
 * three emit methods first wake the system with PrepareForEmit and make sure of the arrays, then
 * add particles and bring their sizes up to date.
 */
#include <algorithm>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemBounds.h"
#include "Runtime/ParticleSystem/ParticleSystemEmitParams.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"
#include "Runtime/Transform/Transform.h"

namespace
{
float FixedTimestep()
{
    // Without a time manager the default step is used, so the prewarm arithmetic still has a step
    // to work with.
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedTimestep() : TimeManager::kDefaultFixedTimestep;
}

bool ActiveIn(const ParticleSystem& system)
{
    // A system without a game object counts as inactive.
    GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

// The start delay of a restart, drawn from the seed so that it repeats for the same seed.
float DrawStartDelay(const ParticleSystemReadOnlyState& settings)
{
    return settings.startDelay.Evaluate(0.0f, RandomFromSeed(settings.randomSeed));
}

// What a script emission changes of the cached transforms, kept to be put back afterwards.
struct SavedTransformCache
{
    // Copies the five cached values that Restore writes back; a further cached value that a
    // refresh changes would have to be added to both.
    explicit SavedTransformCache(const ParticleSystemState& state)
        : localToWorld(state.localToWorld), worldToLocal(state.worldToLocal), localRotation(state.localRotation),
          shapeScale(state.shapeScale), emitterScale(state.emitterScale)
    {
    }
    void Restore(ParticleSystemState& state) const
    {
        state.localToWorld = localToWorld;
        state.worldToLocal = worldToLocal;
        state.localRotation = localRotation;
        state.shapeScale = shapeScale;
        state.emitterScale = emitterScale;
    }
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Matrix3x3f localRotation;
    Vector3f shapeScale;
    Vector3f emitterScale;
};

// Rounds up to a whole group of four: 5 gives 8, 8 stays 8 and 0 stays 0.
size_t RoundUp4(size_t n)
{
    return (n + 3) & ~size_t(3);
}
} // namespace

void ParticleSystem::Play(bool allowPrewarm)
{
    if (!ActiveIn(*this))
        return;
    ReserveEstimatedParticles();
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& settings = *m_ReadOnlyState;
    if (state.isSubEmitterChild)
    {
        // A child is merely marked as playing and due for a restart. The resets, the prewarm and
        // the start delay below are not done for it here, and a child that is already playing is
        // left untouched.
        if (IsPlaying())
            return;
        state.playState = kParticleSystemPlaying;
        state.needRestart = true;
        state.transformSettingsChanged = true;
        AddToManager();
        return;
    }
    // Read once, because the prewarm below clears needRestart through Simulate, while the bounds
    // update further down still has to know that this was a restart.
    const bool restart = state.needRestart;
    if (restart)
    {
        // These resets belong to a restart. On a resume they are skipped, so playback time, loop
        // count and the carried fraction of a particle go on from where they were.
        state.playState = kParticleSystemPlaying;
        state.playbackTime = 0.0f;
        state.loopCount = 0;
        state.proceduralDisabled = false;
        state.emittedWith3DRotation = false;
        state.emittedWith3DSize = false;
        state.supportsProcedural = DetermineSupportsProcedural();
        state.timeToSimulate = 0.0f;
        state.emissionState.inverseAmount = 0.0f;
        state.emissionState.fractionalCarry = 0.0f;
        state.emissionState.random = Rand::FromSeed(settings.randomSeed);
        ApplyRandomSeed();
        if (settings.prewarm)
        {
            // Simulate passes false because it does its own running ahead. Prewarming from there
            // would call Simulate with a restart again, and the two would recurse without end.
            if (allowPrewarm)
                Prewarm();
        }
        else
            state.delayRemaining = DrawStartDelay(settings);
    }
    // The prewarm may have run updates by now, so activity is tested again before the system is
    // set playing and added to the manager.
    if (!ActiveIn(*this))
        return;
    // A prewarm ends with the system paused and out of the manager, or stopped if no length could
    // be computed. Playing is therefore set again here, and the manager is joined below.
    state.playState = kParticleSystemPlaying;
    state.stopEmitting = false;
    state.firstUpdate = true;
    RefreshTransformCache();
    SetTransformInterest(true);
    if (restart && state.supportsProcedural && !state.proceduralDisabled)
        UpdateParticleSystemBounds(*this);
    if (!state.culled)
        AddToManager();
    else
    {
        // Back in the scene, so that a camera can wake it.
        if (Renderer* renderer = GetRenderer())
            renderer->SetVisibilityEnabled(true);
        Cull();
    }
}

void ParticleSystem::Prewarm()
{
    // The time of zero leaves the length to ComputePrewarmTime, which then derives it from the
    // longest lifetime.
    if (m_ReadOnlyState->prewarm && m_ReadOnlyState->looping)
        Simulate(kParticleSimulateFixedSteps | kParticleSimulateRestart, 0.0f);
}

void ParticleSystem::Simulate(uint32_t flags, float time)
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& settings = *m_ReadOnlyState;
    const uint32_t fixed = (flags & kParticleSimulateFixedSteps) != 0 ? kParticleUpdateFixedSteps : 0u;
    bool paused = true;
    if ((flags & kParticleSimulateRestart) == 0)
    {
        // Without a restart the time is added to the current state, particles included, and the
        // system is paused at the end.
        state.playState = kParticleSystemPlaying;
        UpdateImmediate(fixed, time);
    }
    else
    {
        ApplyRandomSeed();
        state.needRestart = true;
        // Set before Clear, which marks the system stopped and recycles the lights only while
        // stopEmitting is true. Play turns the flag off again.
        state.stopEmitting = true;
        state.stopTime = GetGameTime();
        Clear();
        Play(false);
        // A short run is covered by one update whose length takes in the requested time. A looping
        // system with a nonzero time gets two: the prewarm computed for time zero, then the time
        // itself. With prewarm on, a longest lifetime of 2, speed 1 and a time of 3, that is 2
        // seconds and then 3.
        const bool shortRun = time == 0.0f || !settings.looping;
        float x = 0.0f;
        if (shortRun)
        {
            x = time;
            // At playback time zero the remaining start delay is taken out of the requested time
            // first.
            if (state.playbackTime == 0.0f)
                x = ConsumeStartDelay(state.delayRemaining, x);
        }
        float length = 0.0f;
        if (!ComputePrewarmTime(length, x))
        {
            // No usable length: either the run lies past the end of the last particle or the
            // numbers are too large. The system is left cleared, stopped and due for a restart
            // instead of paused.
            state.needRestart = true;
            state.stopEmitting = true;
            state.stopTime = GetGameTime();
            Clear();
            paused = false;
        }
        else
        {
            uint32_t prewarmFlags = fixed;
            if (state.supportsProcedural && !state.proceduralDisabled)
                prewarmFlags |= kParticleUpdateProceduralFastForward;
            UpdateImmediate(prewarmFlags, length);
            if (!shortRun)
                UpdateImmediate(fixed, time);
        }
    }
    if (paused)
    {
        // The system holds still at the simulated moment. With needRestart cleared, a later Play
        // goes on from here instead of starting over.
        state.playState = kParticleSystemPaused;
        state.needRestart = false;
        RemoveFromManager();
    }
    if (m_Modules->sub.GetEnabled())
    {
        dynamic_array<ParticleSystem*> subs(kMemTempAlloc);
        GetSubEmitterSystems(subs);
        // The list may contain this system itself, which is skipped.
        for (ParticleSystem* sub : subs)
            if (sub != this)
                UpdateParticleSystemBounds(*sub);
    }
}

// Splits the requested time into a part that is skipped and a tail that is really simulated, long
// enough for the longest-lived particles. It sets the playback time at which the tail begins and
// estimates the emission fraction carried into it. On false the playback time may already have
// changed, so the caller has to force a restart.
bool ParticleSystem::ComputePrewarmTime(float& simulationLength, float time)
{
    const ParticleSystemReadOnlyState& settings = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    const float a = FixedTimestep();
    const float lifetime = m_Modules->initial.startLifetime.FindMinMax().max;
    const float duration = settings.lengthInSec;
    // A system that does not loop is over once its duration and longest lifetime have passed: with
    // 5 and 2 seconds, a time of 8 returns false.
    if (!settings.looping && lifetime + duration < time)
        return false;
    const float e = m_Modules->sub.GetEnabled() ? GetSubEmitterLifetime(lifetime) : 0.0f;
    const float longest = std::max(e, lifetime);
    const float g = std::fmod(time, a);
    // h is the skipped part and w the simulated tail; together they give the time. For a time of
    // 10.1, a step of 0.25 and a longest lifetime of 2, g is 0.1, h is 8 and w is 2.1.
    float h = time - longest - g;
    float w = g + longest;
    if (!settings.prewarm)
    {
        // Without prewarm nothing may happen before the start: a time of 1 with a longest lifetime
        // of 2 gives h = -1 and w = 2, cut to 0 and 1.
        h = std::max(h, 0.0f);
        w = std::min(w, time);
    }
    // The length is divided by the simulation speed, so a tail of 2 seconds at speed 2 becomes 1.
    // The floor keeps a speed of zero from dividing by zero.
    simulationLength = w / std::max(settings.simulationSpeed, 0.001f);
    // A negative start is moved up by whole durations. With h = -2 and a duration of 5, m is 3, so
    // 2 simulated seconds end exactly at the loop's end.
    float m = h < 0.0f ? h + duration * std::ceil(-h / duration) : h;
    state.playbackTime = std::fmod(m, duration);
    const float total = std::fabs(h) + m;
    // If adding a step no longer changes the float, the loop below would not end. Near 1000000
    // floats are 0.0625 apart, so a step of 0.02 is lost. Written as a negation, the test also
    // rejects NaN.
    if (!(total + a > total && m + a > m))
    {
        ErrorStringObject(
            "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.",
            GetInstanceID());
        return false;
    }
    // The steps run on a local state seeded like the real one, so the system's own random
    // generator is not advanced. The counts are discarded and only the fraction is kept.
    ParticleSystemEmissionState local{0.0f, 0.0f, Rand::FromSeed(settings.randomSeed)};
    bool ran = false;
    // The small margin keeps accumulated rounding from adding one more step at the end.
    while (m + 0.0001f < total)
    {
        const float next = m + a;
        if (m_Modules->emission.GetEnabled())
        {
            uint64_t rateCount = 0;
            EmissionModule::EmitOverTime(local, rateCount, m_Modules->emission.m_Data, std::fmod(m, duration),
                                         std::fmod(next, duration), duration);
            ran = true;
        }
        m = next;
    }
    const float carry = ran ? local.fractionalCarry : 0.0f;
    // For a start before zero the fraction is complemented: a carry of 0.3 becomes 0.7, plus the
    // small margin.
    state.emissionState.fractionalCarry = (h >= 0.0f ? carry : 1.0f - carry) + 0.0001f;
    return true;
}

void ParticleSystem::Clear()
{
    ClearParticles();
    ParticleSystemState& state = *m_State;
    // While the system still emits, clearing removes the particles but leaves it playing and keeps
    // its lights.
    if (state.stopEmitting)
    {
        state.playState = kParticleSystemStopped;
        m_Modules->lights.RecycleLights();
    }
    state.supportsProcedural = DetermineSupportsProcedural();
    UpdateParticleSystemBounds(*this);
}

void ParticleSystem::ClearParticles()
{
    ParticleStorage& particles = *m_Particles;
    particles.resize(0);
    particles.clearTriggerLists();
    if (particles.usesInsideTrigger)
        particles.insideTrigger.Resize(0, false);
    ParticleSystemState& state = *m_State;
    // Waiting emissions go too, or they would bring particles into the emptied system. The times
    // are zeroed as well, so a caller that needs stopTime afterwards has to save it first.
    state.deferredEmissions.clear();
    state.cullTime = 0.0;
    state.stopTime = 0.0;
    state.ringBufferIndex = 0;
}

void ParticleSystem::StopEmittingAtEnd(bool keepIfAlive)
{
    ParticleSystemState& state = *m_State;
    state.needRestart = true;
    state.stopEmitting = true;
    state.stopTime = GetGameTime();
    // With keepIfAlive the living particles and deferred emissions are left to run out. If there
    // are none, the system is cleared at once.
    if (!keepIfAlive || (GetParticleCount() == 0 && state.deferredEmissions.empty()))
        Clear();
}

bool ParticleSystem::IsAliveWhileCulled(double time) const
{
    const ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& settings = *m_ReadOnlyState;
    const float lifetime = m_Modules->initial.startLifetime.GetScalar();
    // Time asleep counts as played. With a duration of 5, a lifetime of 2 and culling at playback
    // time 4, the system is dead after more than 3 seconds asleep.
    if (!settings.looping && time - state.cullTime + state.playbackTime > static_cast<double>(settings.lengthInSec + lifetime))
        return false;
    // After emission stops, the last particle has at most one lifetime left.
    if (state.stopEmitting && time - state.stopTime > static_cast<double>(lifetime))
        return false;
    return true;
}

bool ParticleSystem::CanDropTransformInterest() const
{
    const ParticleSystemState& state = *m_State;
    // A culled system may still be marked as playing although its particles have run out by now,
    // so the clock is asked as well.
    if (state.culled)
        return !IsAliveWhileCulled(GetGameTime()) || state.playState == kParticleSystemStopped;
    return state.playState == kParticleSystemStopped;
}

void ParticleSystem::ResumeFromCulling()
{
    ParticleSystemState& state = *m_State;
    if (!state.culled)
        return;
    // Cleared before the Play below, which would otherwise cull the system again instead of adding
    // it to the manager.
    state.culled = false;
    if (state.playState != kParticleSystemPlaying)
        return;
    const double now = GetGameTime();
    if (!IsAliveWhileCulled(now))
    {
        state.needRestart = true;
        state.stopEmitting = true;
        state.stopTime = now;
        Clear();
        return;
    }
    const double stopTime = state.stopTime;
    const bool stopEmitting = state.stopEmitting;
    const ParticleSystemReadOnlyState& settings = *m_ReadOnlyState;
    if (settings.cullingMode == kCullingPauseAndCatchup)
    {
        const double asleep = now - state.cullTime;
        // Whole loops are dropped: 63 seconds asleep with a duration of 5 are caught up with 3. A
        // system that does not loop gets the full time.
        const auto reduce = [&settings](double t) {
            return static_cast<float>(settings.looping ? std::fmod(t, static_cast<double>(settings.lengthInSec)) : t);
        };
        // Emission was stopped during the sleep, so the catch-up is split there. Culled at 10,
        // stopped at 12 and woken at 17, it runs 2 seconds with emission and 5 without.
        if (stopTime > state.cullTime)
        {
            state.stopEmitting = false;
            const double untilStop = stopTime - state.cullTime;
            Simulate(kParticleSimulateFixedSteps, reduce(untilStop));
            state.stopEmitting = true;
            Simulate(kParticleSimulateFixedSteps, reduce(asleep - untilStop));
        }
        else if (asleep > 0.0)
            Simulate(kParticleSimulateFixedSteps, reduce(asleep));
    }
    const bool needRestart = state.needRestart;
    // With the flag off, Play resumes instead of resetting the playback. Play also turns
    // stopEmitting off, which would restart a stopped emission, so the saved values are put back
    // afterwards.
    state.needRestart = false;
    Play(true);
    state.needRestart = needRestart;
    state.stopEmitting = stopEmitting;
    state.stopTime = stopTime;
}

void ParticleSystem::PrepareForEmit()
{
    if (!ActiveIn(*this))
        return;
    ParticleSystemState& state = *m_State;
    if (state.playState != kParticleSystemPlaying)
    {
        state.playState = kParticleSystemPlaying;
        // A system woken by a script emission shows just the particles it is handed; its own
        // emission stays off until Play.
        state.stopEmitting = true;
        state.firstUpdate = true;
        if (state.needRestart && !state.isSubEmitterChild)
            ApplyRandomSeed();
        SetTransformInterest(true);
    }
    AddToManager();
}

void ParticleSystem::Emit(int32_t count)
{
    if (count <= 0 || !ActiveIn(*this))
        return;
    PrepareForEmit();
    EnsureParticleArrays();
    ParticleSystemState& state = *m_State;
    // The emission needs the current transform, but the cache has to look untouched to the next
    // update, so it is saved before the refresh and restored at the end.
    const SavedTransformCache saved(state);
    RefreshTransformCache();
    const size_t before = GetParticleCount();
    ParticleSystemUpdateData data(*this, 0.0f);
    ShapeModule& shape = m_Modules->shape;
    if (shape.GetEnabled())
        shape.PrepareForUpdate(this, state.worldToLocal);
    EmitAtTime(data, 0, static_cast<size_t>(count), state.playbackTime, 0.0f, 0.0f);
    shape.ReleaseAfterUpdate();
    // Starts at the group of four that holds the first new particle: with 10 particles before,
    // that is index 8. Systems that compute sizes in each step need nothing here.
    if (!NeedsSizesEachStep())
        UpdateSizes(before & ~size_t(3), GetParticleCount());
    saved.Restore(state);
}

void ParticleSystem::EmitParticle(const ParticleSystemParticle& record)
{
    ParticleSystemParticle particle = record;
    ParticleSystemState& state = *m_State;
    // Set even if the particle turns out to be dead: from here on the particles can no longer be
    // derived from the settings alone.
    state.proceduralDisabled = true;
    particle.remainingLifetime = std::min(particle.remainingLifetime, particle.startLifetime);
    state.maxScriptSize =
        std::max({state.maxScriptSize, particle.startSize.x, particle.startSize.y, particle.startSize.z});
    if (particle.remainingLifetime <= 0.0f)
        return;
    PrepareForEmit();
    EnsureParticleArrays();
    ParticleStorage& particles = *m_Particles;
    // The optional arrays are enabled before the particle is added, since the record is written
    // into them below.
    if (particle.angularVelocity != Vector3f(0.0f, 0.0f, 0.0f) && !particles.usesAngularVelocity)
        particles.enableAngularVelocity();
    if ((particle.flags & kParticleHas3DRotation) != 0)
    {
        if (!particles.uses3DRotation)
            particles.enable3DRotation();
        state.emittedWith3DRotation = true;
    }
    if ((particle.flags & kParticleHas3DSize) != 0)
    {
        if (!particles.uses3DSize)
            particles.enable3DSize();
        state.emittedWith3DSize = true;
    }
    if (particle.axisOfRotation != Vector3f(0.0f, 0.0f, 0.0f) && !particles.usesAxisOfRotation)
        particles.enableAxisOfRotation();
    size_t count = 1;
    size_t firstFree = 0;
    const size_t first = AddNewParticles(count, firstFree);
    // AddNewParticles lowers count to what fits, so zero means there was no room.
    if (count == 0)
        return;
    particle.emitterVelocity =
        m_ReadOnlyState->moveWithTransform == kSimulationSpaceWorld ? state.emitterVelocity : Vector3f(0.0f, 0.0f, 0.0f);
    // The copies fill the rest of the group for the four-wide loops.
    const size_t end = RoundUp4(firstFree + 1);
    // With firstFree 5 this writes slots 5, 6 and 7, and the resize below then counts just slot 5.
    for (size_t i = firstFree; i < end; ++i)
        particles.fromRecords(&particle, 1, i);
    particles.resize(firstFree + 1);
    (void)first;
    UpdateSizes(firstFree & ~size_t(3), firstFree + 1);
    // PrepareForEmit does not start an inactive system, so its bounds are refreshed here.
    if (!IsPlaying())
        UpdateParticleSystemBounds(*this);
}

void ParticleSystem::EmitWithParams(const ParticleSystemEmitParams& params, int32_t requested)
{
    if (requested <= 0)
        return;
    ParticleSystemState& state = *m_State;
    ParticleStorage& particles = *m_Particles;
    state.proceduralDisabled = true;
    PrepareForEmit();
    EnsureParticleArrays();
    const ParticleSystemParticle& given = params.particle;
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    if (given.angularVelocity != zero && !particles.usesAngularVelocity)
        particles.enableAngularVelocity();
    if (given.rotation.x != 0.0f || given.rotation.y != 0.0f || given.angularVelocity.x != 0.0f ||
        given.angularVelocity.y != 0.0f)
    {
        if (!particles.uses3DRotation)
            particles.enable3DRotation();
        state.emittedWith3DRotation = true;
    }
    if (given.startSize.x != given.startSize.y || given.startSize.y != given.startSize.z)
    {
        if (!particles.uses3DSize)
            particles.enable3DSize();
        state.emittedWith3DSize = true;
    }
    if (given.axisOfRotation != zero && !particles.usesAxisOfRotation)
        particles.enableAxisOfRotation();

    // Cut to the room first: the buffer and the store's reserve never exceed what can be kept.
    size_t count = static_cast<size_t>(requested);
    size_t firstFree = 0;
    const size_t first = AddNewParticles(count, firstFree);
    if (count == 0)
        return;
    dynamic_array<ParticleSystemParticle> records(kMemTempAlloc);
    // The start values are filled four records at a time.
    records.resize_uninitialized(RoundUp4(count));
    const bool world = m_ReadOnlyState->moveWithTransform == kSimulationSpaceWorld;
    for (ParticleSystemParticle& record : records)
    {
        record = given;
        record.emitterVelocity = world ? state.emitterVelocity : zero;
    }
    // In local space particles are kept relative to the emitter, so no transform is applied to
    // them.
    const Matrix4x4f emitter =
        m_ReadOnlyState->moveWithTransform == kSimulationSpaceLocal ? Matrix4x4f::identity : state.emitterToSimulation;
    m_Modules->initial.StartFromEmitParams(*m_ReadOnlyState, state, particles, emitter, params, records.data(), count);
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystemParticle& record = records[i];
        record.remainingLifetime = std::min(record.remainingLifetime, record.startLifetime);
        state.maxScriptSize =
            std::max({state.maxScriptSize, record.startSize.x, record.startSize.y, record.startSize.z});
    }
    particles.fromRecords(records.data(), count, first);
    // Repeats the first record up to the end of the last group of four, but not past the particle
    // count.
    for (size_t i = first + count; i < RoundUp4(first + count) && i < particles.count(); ++i)
        particles.fromRecords(records.data(), 1, i);
    ShapeModule& shape = m_Modules->shape;
    if ((!params.positionSet || params.applyShapeToPosition) && shape.GetEnabled())
    {
        PlaceParticles(shape, state, particles, ShapeEmissionTiming{0.0f, 0.0f}, MakeShapeEmissionFrame(emitter), first,
                       !params.axisOfRotationSet, count);
        // Placing the particles on the shape can overwrite their velocity, so a velocity given by
        // the caller is written again.
        if (params.velocitySet)
            for (size_t i = first; i < first + count; ++i)
                for (int axis = 0; axis < 3; ++axis)
                    particles.velocity[axis][i] = given.velocity[axis];
    }
    // The slots may still hold the flags of earlier particles, and a new one starts outside.
    if (particles.usesInsideTrigger)
        for (size_t i = first; i < first + count; ++i)
            particles.insideTrigger.Set(i, false);
    dynamic_array<float> times(kMemTempAlloc);
    // Normalized playback time: 2.5 seconds into a duration of 5 gives 0.5, the same for the whole
    // batch.
    times.resize_initialized(count, state.playbackTime / m_ReadOnlyState->lengthInSec);
    ApplyStartSpeed(first, first + count, state.emitterVelocity, times.data(), !params.velocitySet, world);
    UpdateSizes(first, first + count);
    ParticleSystemUpdateData data(*this, 0.0f);
    PlaceNewParticles(data, first, firstFree, count, m_Modules->initial.maxNumParticles);
    if (!IsPlaying())
        UpdateParticleSystemBounds(*this);
}

void ParticleSystem::ReserveEstimatedParticles()
{
    // The cap bounds the memory taken up front, not the number of particles.
    size_t n = std::min<size_t>(EstimateMaxParticles(), 50000);
    if (m_ReadOnlyState->ringBufferMode == 0)
        n = std::min<size_t>(n, static_cast<size_t>(std::max(m_Modules->initial.maxNumParticles, 0)));
    // Leaves three spare slots for a partly filled group of four, then rounds up to a multiple of
    // 32: 29 gives 32 and 30 gives 64.
    const size_t reserve = (n + 3 + 31) & ~size_t(31);
    if (m_Particles->capacity() < reserve)
        m_Particles->reserve(reserve);
}

// Adds the particles alive from the steady rates to the fullest run of bursts within one lifetime.
// It takes the curves' maxima, and the rate over distance counts as if the emitter moved one unit
// a second.
size_t ParticleSystem::EstimateMaxParticles() const
{
    const ParticleSystemModules& modules = *m_Modules;
    const float lifetime = modules.initial.startLifetime.FindMinMax().max;
    const ParticleSystemEmissionData& emission = modules.emission.m_Data;
    const float rate = emission.rateOverTime.FindMinMax().max + emission.rateOverDistance.FindMinMax().max;
    size_t estimate = static_cast<size_t>(std::max(std::ceil(lifetime * rate), 0.0f));
    int64_t largest = 0;
    for (int32_t i = 0; i < emission.m_BurstCount; ++i)
    {
        int64_t sum = 0;
        // For a lifetime of 2 and bursts of 10, 20 and 30 at seconds 0, 1 and 5, the sums are 30,
        // 20 and 30, so 30 is the largest. Just later entries are looked at, which fits bursts
        // kept in time order.
        for (int32_t j = i; j < emission.m_BurstCount; ++j)
            if (j == i || emission.m_Bursts[j].time <= emission.m_Bursts[i].time + lifetime)
                sum += static_cast<int64_t>(emission.m_Bursts[j].countCurve.GetScalar());
        largest = std::max(largest, sum);
    }
    return estimate + static_cast<size_t>(largest);
}
