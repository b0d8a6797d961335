/*
 * Advances the registered particle systems, from cached transforms through simulation to stopping.
 * The begin half waits for earlier jobs, shares out collision rays, prepares a pooled record for
 * each root system and hands it to the sub-emitter scheduler; the end half waits again and retires
 * systems that have run dry. Update turns elapsed time into steps, and a sub-step ages, moves and
 * kills particles between two module stages. UpdateImmediate does the same work directly for a
 * single system. The matrices written by CacheTransform must be current before preparation,
 * because shapes and the emitter velocity are worked out from them.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSubEmitterScheduler.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemBounds.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The largest float below 100: a ring-buffer particle never dies of age.
const float kAgeJustAlive = 99.999992f;
// The next float above 100. Capping an age here still lets it pass the "above 100" test that kills
// a particle.
const float kAgeJustDead = 100.000008f;

Transform* OwnTransform(const ParticleSystem& system)
{
    GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

bool QueriesWorld(const ParticleSystemModules& modules)
{
    return modules.collision.GetEnabled() && modules.collision.type == 1;
}

// Removes particles older than 100 percent, working in aligned groups of four. Scanning may start
// below killFrom, but nothing below killFrom is killed: with both at 5 and 10 live particles, the
// first group starts at 4 and tests 7, 6 and 5. The counter, if given, drops by one per kill and
// stops at zero. Storage shrinks once, at the end.
void KillRange(ParticleStorage& particles, size_t scanFrom, size_t killFrom, size_t* counter,
               const ParticleDeathHook* hook)
{
    size_t live = particles.count();
    for (size_t group = scanFrom & ~size_t(3); group < live;)
    {
        bool killed = false;
        // The upper bound is worked out again on each pass, since kills lower the live count.
        // Going backwards means the slots still to be tested in this group lie below the one just
        // refilled.
        for (size_t i = std::min(group + 4, live); i-- > std::max(group, killFrom);)
            if (particles.agePercent[i] > 100.0f)
            {
                particles.killParticle(i, live, hook);
                if (counter != nullptr && *counter > 0)
                    --*counter;
                killed = true;
            }
        // The group now holds particles moved in from the end: test it again.
        if (!killed)
            group += 4;
    }
    particles.resize(live);
}
} // namespace

void ParticleSystem::BeginUpdateAllStep()
{
    // Transforms come first because preparation hands the cached inverse matrix to the shape
    // module, and the update reads the emitter's position from the same cache.
    UpdateTransforms();
    BeginUpdateAll(1.0f);
    ApplyCollisionForces();
}

void ParticleSystem::UpdateAll()
{
    BeginUpdateAllStep();
    EndUpdateAll();
}

void ParticleSystem::RefreshTransformCache()
{
    Transform* other = nullptr;
    const int32_t kind = GetSimulationSpaceTransform(&other);
    CacheTransform(kind, OwnTransform(*this), other);
}

void ParticleSystem::UpdateTransforms()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (manager == nullptr)
        return;
    for (ParticleSystem* system : manager->systems)
    {
        ParticleSystemState& state = *system->m_State;
        const ShapeModule& shape = system->m_Modules->shape;
        const bool fromRenderer = shape.GetEnabled() && (shape.type == kShapeMeshRenderer ||
                                                         shape.type == kShapeSkinnedMeshRenderer ||
                                                         shape.type == kShapeSpriteRenderer);
        // Renderer shapes and custom spaces depend on a transform other than the system's own, so
        // they are refreshed on each call. The rest are refreshed here on their first update or
        // after a settings change.
        if (fromRenderer || system->m_ReadOnlyState->moveWithTransform == kSimulationSpaceCustom ||
            state.firstUpdate || state.transformSettingsChanged)
            system->RefreshTransformCache();
        // Without a particle renderer there are no renderer bounds to refresh.
        state.transformSettingsChanged = false;
    }
}

void ParticleSystem::BeginUpdateAll(float multiplier)
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    TimeManager* time = GetTimeManagerPtr();
    if (manager == nullptr)
        return;
    // Without a time manager both deltas are zero, so the systems are still prepared but gain no
    // time.
    const float d = (time != nullptr ? time->GetDeltaTime() : 0.0f) * multiplier;
    const float u = (time != nullptr ? time->GetUnscaledDeltaTime() : 0.0f) * multiplier;
    // All flags are cleared before any are set. In a single loop, a child marked by an earlier
    // parent would lose its mark when its own turn came.
    for (ParticleSystem* system : manager->systems)
    {
        system->SyncJobs(false);
        system->m_State->isSubEmitterChild = false;
    }
    for (ParticleSystem* system : manager->systems)
        system->MarkSubEmitterChildren();
    // Children get no record of their own here; the scheduler reaches them through the tree of
    // their root.
    dynamic_array<ParticleSystem*> roots(kMemTempAlloc);
    for (ParticleSystem* system : manager->systems)
        if (!system->m_State->isSubEmitterChild)
            roots.push_back(system);
    // Every job of the last frame has been waited for: its records can be handed out again.
    manager->updateData.Reset();
    DistributeRaycastBudget();
    manager->SyncGeometryJobs();
    const double now = GetGameTime();

    // With no job queue the scheduler receives a null dispatcher, and there is nothing to kick
    // afterwards.
    std::optional<JobBatchDispatcher> dispatcher;
    if (JobQueueIsCreated())
        dispatcher.emplace(0, 100);
    ParticleSubEmitterScheduler scheduler(dispatcher ? &*dispatcher : nullptr, manager->updateData, now, d, u);
    for (ParticleSystem* root : roots)
    {
        float delta = root->m_ReadOnlyState->useUnscaledTime ? u : d;
        // A root that is not playing still goes through preparation and scheduling, with no time
        // to add.
        if (root->m_State->playState != kParticleSystemPlaying)
            delta = 0.0f;
        ParticleSystemUpdateData* data = manager->updateData.Acquire(*root, delta);
        root->PrepareUpdate(*data);
        scheduler.ScheduleSubEmitterTree(*root, data);
    }
    if (dispatcher)
        dispatcher->KickJobs();
    scheduler.WaitForPhysicsQueries();
}

// Waits for each system, keeps those that still have particles or may still emit, and stops the
// others. The index moves on only past a system that is kept, because a stopped one leaves the
// list and another may take its slot.
void ParticleSystem::EndUpdateAll()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (manager == nullptr)
        return;
    // A stop action may remove systems: slot i is read afresh on every pass.
    for (size_t i = 0; i < manager->systems.size();)
    {
        ParticleSystem& system = *manager->systems[i];
        system.SyncJobs(false);
        ParticleSystemState& state = *system.m_State;
        if (system.GetParticleCount() != 0 || !state.stopEmitting)
        {
            ++i;
            continue;
        }
        state.playState = kParticleSystemStopped;
        system.m_Modules->lights.RecycleLights();
        system.RemoveFromManager();
        // Out of the scene until it plays again; its transform's moves no longer matter either.
        if (Renderer* renderer = system.GetRenderer())
            renderer->SetVisibilityEnabled(false);
        // Stop actions run in play mode and for root systems alone. A child that runs dry is
        // merely stopped, so it cannot deactivate or destroy its object on its own.
        if (system.m_ReadOnlyState->stopAction != 0 && !state.isSubEmitterChild && ::IsPlaying())
            system.ApplyStopAction();
    }
}

void ParticleSystem::ApplyStopAction()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    switch (m_ReadOnlyState->stopAction)
    {
        case 1:
            gameObject->SetActive(false);
            break;
        case 2:
            // Due at the queue's next run, whatever its clock says.
            DestroyObjectDelayed(gameObject, -100.0f);
            break;
        case 3:
            gameObject->SendMessageAny(EngineMessages::OnParticleSystemStopped, MessageData());
            break;
        // Action 0 is filtered out by the caller and transferred values are clamped to 0 to 3, so
        // this catches a value set by some other route.
        default:
            ErrorString("Unexpected ParticleSystemStopAction");
            break;
    }
}

void ParticleSystem::DistributeRaycastBudget()
{
    // A stored file may hold no level, or a current index outside its levels: the default budget then.
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int32_t index = quality != nullptr ? quality->GetCurrentIndex() : -1;
    // The index is -1 without quality settings, so this is false before the pointer would be
    // dereferenced, here and in the choice below.
    const bool known = index >= 0 && index < static_cast<int32_t>(quality->GetLevels().size());
    DistributeRaycastBudget(known ? quality->GetLevels()[index].particleRaycastBudget
                                  : QualitySetting().particleRaycastBudget);
}

// Sets the number of collision rays each system may cast in the coming update. Quality below 1
// gets a ray per particle outside the shared budget; higher values split the budget. With 100 rays
// for systems of 10, 50 and 60 particles, the share is 33 and the first pass gives 10, 33 and 33.
// The 24 left over are dealt out in list order, 17 to the second and 7 to the third, ending at 10,
// 50 and 40.
void ParticleSystem::DistributeRaycastBudget(int32_t frameBudget)
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (manager == nullptr)
        return;
    dynamic_array<ParticleSystem*> sharing(kMemTempAlloc);
    for (ParticleSystem* system : manager->systems)
    {
        const int32_t quality = system->m_Modules->collision.quality;
        if (quality != system->m_CollisionQuality)
        {
            system->m_CollisionQuality = quality;
            // A period of 4 gives a system rays on one call in five, as the countdown runs 4, 3,
            // 2, 1, 0 and is served at 0. After a switch to quality 2, four calls pass before the
            // first rays. A period of 0 serves every call.
            const int32_t period = quality == 2 ? 4 : 0;
            system->m_CollisionQueryPeriod = period;
            system->m_CollisionQueryCountdown = period;
        }
        // Cleared first, so a system that is waiting, inactive or not colliding with the world
        // keeps no rays from an earlier call.
        system->m_RaycastBudget = 0;
        GameObject* gameObject = system->GetGameObjectPtr();
        if (QueriesWorld(*system->m_Modules) && system->m_CollisionQueryCountdown == 0 && gameObject != nullptr &&
            gameObject->IsActive())
        {
            if (quality < 1)
                system->m_RaycastBudget = static_cast<int32_t>(system->GetParticleCount());
            else
                sharing.push_back(system);
        }
        if (system->m_CollisionQueryCountdown > 0)
            --system->m_CollisionQueryCountdown;
        else
            system->m_CollisionQueryCountdown = system->m_CollisionQueryPeriod;
    }
    if (sharing.empty())
        return;
    int64_t budget = frameBudget;
    // The division rounds down and the remainder goes to the second pass. A negative budget yields
    // a share of zero, and the clamp below keeps the second pass from taking rays away.
    const int64_t share = std::max<int64_t>(budget / static_cast<int64_t>(sharing.size()), 0);
    for (ParticleSystem* system : sharing)
    {
        const int64_t given = std::min<int64_t>(share, static_cast<int64_t>(system->GetParticleCount()));
        system->m_RaycastBudget = static_cast<int32_t>(given);
        budget = std::max<int64_t>(budget - given, 0);
    }
    for (ParticleSystem* system : sharing)
    {
        const int64_t more = std::min<int64_t>(
            static_cast<int64_t>(system->GetParticleCount()) - system->m_RaycastBudget, budget);
        system->m_RaycastBudget += static_cast<int32_t>(more);
        budget -= more;
    }
}

// Gives the length of one simulation step. Fixed steps use the project's fixed timestep in play
// mode and 0.02 otherwise. Variable steps use the whole delta if it fits under the maximum, or
// else cut it into equal parts: 0.1 with a maximum of 0.03 makes four steps of 0.025, so no short
// step is left at the end.
float ParticleSystem::GetStepSize(bool fixedSteps, bool unscaled, float dt)
{
    TimeManager* time = GetTimeManagerPtr();
    if (fixedSteps)
    {
        if (!::IsPlaying() || time == nullptr)
            return 0.02f;
        // The unscaled fixed step is the fixed step itself: the time scale does not stretch it here.
        (void)unscaled;
        return time->GetFixedTimestep();
    }
    const float maximum = time != nullptr ? time->GetMaximumParticleTimestep()
                                          : TimeManager::kDefaultMaximumParticleTimestep;
    if (dt <= maximum)
        return dt;
    return dt / std::ceil(dt / maximum);
}

void ParticleSystem::UpdateJob(void* userData)
{
    ParticleSystemUpdateData* data = static_cast<ParticleSystemUpdateData*>(userData);
    // Outside play mode the steps are fixed, so the result does not hang on how long the frame
    // took.
    Update(*data, ::IsPlaying() ? 0u : static_cast<uint32_t>(kParticleUpdateFixedSteps), data->system->m_RaycastBudget);
    data->system->m_Modules->shape.ReleaseAfterUpdate();
    // The record's memory belongs to the frame's pool.
    data->~ParticleSystemUpdateData();
}

// Runs one update: refreshes the emitter velocity, adds the scaled time to what is still owed,
// emits over distance, runs the steps and then recomputes the bounds. It expects PrepareUpdate to
// have been called on the same record.
void ParticleSystem::Update(ParticleSystemUpdateData& data, uint32_t flags, int32_t raycastBudget)
{
    ParticleSystem& system = *data.system;
    ParticleSystemState& state = *data.state;
    const ParticleSystemReadOnlyState& settings = *data.readOnlyState;
    // Rounds the budget up to a multiple of four: 5 becomes 8, while 0 and negative values give 0.
    state.raycastBudget = (static_cast<uint64_t>(std::max(raycastBudget, 0)) + 3) & ~uint64_t(3);
    const Vector3f position = state.localToWorld.GetPosition();
    if (state.firstUpdate)
    {
        // Without this the first velocity would be measured from a stale position and could show a
        // huge jump.
        state.previousPosition = position;
        // The delay is drawn only if nothing has been played or culled yet, so a system resumed
        // midway does not wait again. Drawing from the seed repeats the same delay for the same
        // seed.
        if (state.playbackTime == 0.0f && state.cullTime == 0.0)
            state.delayRemaining = settings.startDelay.Evaluate(0.0f, RandomFromSeed(settings.randomSeed));
        state.firstUpdate = false;
    }
    // For a tiny or zero delta the last velocity is kept, since dividing by it would blow up the
    // result.
    if (data.deltaTime > 0.0001f)
    {
        // Takes the body's velocity and adds the transform's movement relative to the body. If the
        // transform moved 3 units and the body 2 within 0.5 seconds, the extra unit adds 2 units
        // per second.
        if (state.rigidbodyValid)
            state.emitterVelocity = ((state.rigidbodyPreviousPosition - state.previousPosition) -
                                     (state.rigidbodyPosition - position)) /
                                        data.deltaTime +
                                    state.rigidbodyVelocity;
        else
            state.emitterVelocity = (position - state.previousPosition) / data.deltaTime;
    }
    // Cleared before the early return below, so an update without a step does not leave the
    // previous collision events behind.
    system.m_Particles->collisionEvents.clear();
    system.EnsureParticleArrays();
    const float dt = data.deltaTime * std::max(settings.simulationSpeed, 0.0f);
    const float step = GetStepSize((flags & kParticleUpdateFixedSteps) != 0, settings.useUnscaledTime, dt);
    if (step < 0.00001f)
        return;
    // Saved before the addition so that distance emission can work out the playback time reached
    // once all owed time has been simulated.
    const float owedBefore = state.timeToSimulate;
    state.timeToSimulate += dt;
    if (!state.stopEmitting)
        system.EmitOverDistance(data, owedBefore + dt + state.playbackTime, dt);
    RunTimeSteps(data, flags, step);
    if ((flags & kParticleUpdateProceduralFastForward) != 0)
        EmitQueued(data);
    UpdateParticleSystemBounds(system);
}

// Emits the particles earned by the emitter's movement, in one go at the end time of this update.
// A looping system wraps that time, so 7.5 seconds at a length of 5 becomes 2.5; any other stays
// at the full length.
void ParticleSystem::EmitOverDistance(ParticleSystemUpdateData& data, float time, float dt)
{
    const ParticleSystemReadOnlyState& settings = *data.readOnlyState;
    EmissionModule& emission = m_Modules->emission;
    if (!emission.GetEnabled() || !(emission.m_Data.rateOverDistance.GetScalar() > 0.0f))
        return;
    const float length = settings.lengthInSec;
    const float t = settings.looping ? std::fmod(time, length) : std::min(time, length);
    const uint64_t n = EmissionModule::EmitOverDistance(m_State->emissionState, emission.m_Data,
                                                        m_State->emitterVelocity, t, dt, length);
    EmitAtTime(data, static_cast<size_t>(n), static_cast<size_t>(n), t, dt, 0.0f);
}

// Waits for running jobs first, because it changes the same particles and state. The rays are
// those left by the last budget distribution, and the shape's geometry is released here just as
// UpdateJob does.
void ParticleSystem::UpdateImmediate(uint32_t flags, float time)
{
    SyncJobs(false);
    ParticleSystemUpdateData data(*this, time);
    PrepareUpdate(data);
    Update(data, flags, m_RaycastBudget);
    m_Modules->shape.ReleaseAfterUpdate();
    AfterUpdate();
}

void ParticleSystem::PrepareUpdate(ParticleSystemUpdateData& data)
{
    // The rigid body, external forces, collision queries and lights prepare here as their modules
    // arrive. A mesh or sprite shape holds its geometry until the update lets it go.
    if (m_Modules->shape.GetEnabled())
        m_Modules->shape.PrepareForUpdate(this, m_State->worldToLocal);
    if (m_Modules->sub.GetEnabled())
        data.PrepareSubEmitters();
    if (m_Modules->collision.GetEnabled())
    {
        m_Modules->collision.PrepareCollision(data);
        m_Modules->collision.PlanesToSimulationSpace(data);
    }
    if (m_Modules->lights.GetEnabled())
        PrepareLights();
    if (m_Modules->externalForces.GetEnabled())
        m_Modules->externalForces.GatherForceSources(data);
}

// One step of simulation. Stage 1 runs before the particles age and move, while stage 2 runs after
// deaths have been removed, so it works on the survivors.
void ParticleSystem::UpdateSubStep(ParticleSystemUpdateData& data, size_t first, size_t end, size_t* killCounter,
                                   float step, bool withShape)
{
    const float steps[4] = {step, step, step, step};
    UpdateModulesStage1(data, first, end, steps, withShape);
    UpdateLifetimes(data, first, step, killCounter);
    UpdateModulesStage2(data, first, end, step);
}

// Ages, moves, kills and rotates the particles from first to the end of storage. Age is a
// percentage of lifetime: a step of 0.02 on a 2 second lifetime adds 1. Movement comes before the
// kills, so a death hook sees a particle at its final position.
void ParticleSystem::UpdateLifetimes(ParticleSystemUpdateData& data, size_t first, float step, size_t* killCounter)
{
    ParticleSystem& system = *data.system;
    ParticleStorage& particles = *system.m_Particles;
    const ParticleSystemReadOnlyState& settings = *data.readOnlyState;
    const int32_t mode = settings.ringBufferMode;
    const size_t limit = static_cast<size_t>(std::max(system.m_Modules->initial.maxNumParticles, 0));
    const float loopFrom = settings.ringBufferLoopRange.x * 100.0f;
    const float loopTo = settings.ringBufferLoopRange.y * 100.0f;
    const size_t count = particles.count();
    float* __restrict age = particles.agePercent.data();
    const float* __restrict inverse = particles.invStartLifetime.data();
    // In mode 1 the cap lies below 100, so full-aged particles linger and the kill pass is never
    // needed. The other modes cap just above it.
    const float cap = mode == 1 ? kAgeJustAlive : kAgeJustDead;
    const float scale = step * 100.0f;
    // Any age above 100 sends the kill pass over the range; most steps kill nobody. The flag is an
    // integer so that the ageing loop stays four-wide (a float maximum would not).
    uint32_t anyDead = 0;
    if (mode == 2)
        for (size_t i = first; i < count; ++i)
        {
            float a = age[i] + scale * inverse[i];
            // Below the particle limit, an age reaching the loop's end jumps back by the loop's
            // length: with a range of 0.2 to 0.8, an age of 81 becomes 21. Particles beyond the
            // limit skip the loop and so can grow old and die.
            if (i < limit && a >= loopTo)
                a -= loopTo - loopFrom;
            a = std::min(a, cap);
            age[i] = a;
            anyDead |= a > 100.0f;
        }
    else
        for (size_t i = first; i < count; ++i)
        {
            const float a = std::min(age[i] + scale * inverse[i], cap);
            age[i] = a;
            anyDead |= a > 100.0f;
        }
    for (int axis = 0; axis < 3; ++axis)
    {
        float* __restrict position = particles.position[axis].data();
        const float* __restrict velocity = particles.velocity[axis].data();
        const float* __restrict animated = particles.animatedVelocity[axis].data();
        if (particles.usesSpeedModifier)
        {
            const float* __restrict modifier = particles.speedModifier.data();
            for (size_t i = first; i < count; ++i)
                position[i] += (velocity[i] + animated[i]) * modifier[i] * step;
        }
        else
            for (size_t i = first; i < count; ++i)
                position[i] += (velocity[i] + animated[i]) * step;
    }
    const ParticleDeathHook hook{&TriggerDeathSubEmitters, &data};
    if (anyDead != 0 && mode == 0)
        KillRange(particles, first, first, killCounter, &hook);
    else if (anyDead != 0 && mode == 2)
        KillRange(particles, std::max(first, limit & ~size_t(3)), std::max(first, limit), killCounter, &hook);
    if (particles.usesAngularVelocity)
        for (size_t i = first; i < particles.count(); ++i)
        {
            particles.rotation[2][i] += particles.angularVelocity[2][i] * step;
            if (particles.uses3DRotation)
            {
                particles.rotation[0][i] += particles.angularVelocity[0][i] * step;
                particles.rotation[1][i] += particles.angularVelocity[1][i] * step;
            }
        }
}

// Collision, triggers and size-dependent drag are the cases that call for up-to-date sizes within
// the steps.
bool ParticleSystem::NeedsSizesEachStep() const
{
    const ParticleSystemModules& modules = *m_Modules;
    return modules.collision.GetEnabled() || modules.trigger.GetEnabled() ||
           (modules.clampVelocity.GetEnabled() && modules.clampVelocity.multiplyDragByParticleSize);
}

// Builds the current sizes in layers: size over lifetime, then size by speed, then noise. Later
// layers are told whether an earlier one has already filled the range. If neither of the first two
// runs, the start sizes are copied, so old results do not build up from step to step.
void ParticleSystem::UpdateSizes(size_t first, size_t end)
{
    ParticleStorage& particles = *m_Particles;
    const ParticleSystemModules& modules = *m_Modules;
    // Kills may have left fewer particles than the caller's range covers.
    end = std::min(end, particles.count());
    if (first >= end || !particles.usesCurrentSize)
        return;
    const bool sizeRuns = modules.size.GetEnabled();
    if (sizeRuns)
        modules.size.Update(particles, first, end);
    if (modules.sizeBySpeed.GetEnabled())
        modules.sizeBySpeed.Update(particles, first, end, sizeRuns);
    else if (!sizeRuns)
        for (int axis = 0; axis < (particles.uses3DSize ? 3 : 1); ++axis)
            std::copy(particles.startSize[axis].data() + first, particles.startSize[axis].data() + end,
                      particles.currentSize[axis].data() + first);
    if (modules.noise.GetEnabled())
        modules.noise.UpdateSize(particles, sizeRuns || modules.sizeBySpeed.GetEnabled(), first, end);
}

// Finishes an update on the object's side. Messages go out before the trigger lists are cleared,
// since they report what those lists hold; without a game object nothing is sent, yet the lists
// are still emptied.
void ParticleSystem::AfterUpdate()
{
    GameObject* gameObject = GetGameObjectPtr();
    ParticleSystemModules& modules = *m_Modules;
    if (gameObject != nullptr)
    {
        if (modules.collision.GetEnabled() && modules.collision.collisionMessages)
            m_Particles->sendCollisionMessages(*this);
        if (modules.trigger.GetEnabled())
            m_Particles->sendTriggerMessage(*this);
    }
    m_Particles->clearTriggerLists();
    if (Renderer* renderer = GetRenderer())
    {
        // No camera saw the renderer: the system may sleep until one does.
        if ((!renderer->IsVisibleInScene() || !renderer->IsInScene()) && !m_State->culled)
            CullIfInvisible();
        // The renderer takes this update's bounds at the renderer update that follows, before culling.
        renderer->SetVisibilityEnabled(true);
    }
    if (CanDropTransformInterest())
        SetTransformInterest(false);
    // Stored last as the starting point from which the next update measures the emitter's
    // movement.
    m_State->previousPosition = m_State->localToWorld.GetPosition();
}

// Fills the cached matrices and scales used by the simulation. With a parent scaled by 2 and the
// object by 3, mode 0 puts 6 into the emitter scale, mode 1 uses 3 and ignores the parent, and
// mode 2 leaves the emitter at 1 and gives 6 to the shape.
void ParticleSystem::CacheTransform(int32_t kind, Transform* own, Transform* other)
{
    Transform* source = kind == kParticleTransformShapeRenderer ? other : own;
    if (source == nullptr)
        source = own;
    // With no transform at all the previous cache is left as it was.
    if (source == nullptr)
        return;
    ParticleSystemState& state = *m_State;
    const int32_t scaling = m_ReadOnlyState->scalingMode;
    if (kind == kParticleTransformShapeRenderer || scaling == 0)
    {
        state.localToWorld = source->GetLocalToWorldMatrix();
        // The matrix already carries the scale, so a shape scale other than 1 would apply it
        // twice.
        state.shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
        state.emitterScale = source->GetWorldScaleLossy();
    }
    else if (scaling == 1)
    {
        const Vector3f scale = source->GetLocalScale();
        state.localToWorld.SetTRS(source->GetPosition(), source->GetRotation(), scale);
        state.emitterScale = scale;
        state.shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
    }
    else
    {
        state.localToWorld = source->GetLocalToWorldMatrixNoScale();
        state.emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
        state.shapeScale = source->GetWorldScaleLossy();
    }
    const Quaternionf rotation = source->GetRotation();
    const float length = Magnitude(rotation);
    // A zero quaternion is kept as it is, since normalising it would divide by zero.
    state.worldRotation = length > 0.0f ? rotation / length : rotation;
    state.emitterToSimulation = state.localToWorld;
    // In a custom space the particles live relative to the other transform, so the emitter's
    // matrix is first expressed in that space and only then replaced. Swapping these steps would
    // lose the emitter's own placement.
    if (kind == kParticleTransformCustomSpace && other != nullptr)
    {
        const Matrix4x4f custom = other->GetLocalToWorldMatrix();
        Matrix4x4f inverse;
        if (!InvertMatrix3x4(custom, inverse))
            inverse.SetZero();
        MultiplyMatrices3x4(inverse, state.localToWorld, state.emitterToSimulation);
        state.localToWorld = custom;
    }
    const Quaternionf local = source->GetLocalRotation();
    const float localLength = Magnitude(local);
    QuaternionToMatrix(localLength > 0.0f ? local / localLength : local, state.localRotation);
    // Inverted last, because localToWorld may have become the custom space's matrix just above.
    if (!InvertMatrix3x4(state.localToWorld, state.worldToLocal))
        state.worldToLocal.SetZero();
}
