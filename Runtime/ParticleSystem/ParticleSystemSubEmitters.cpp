/*
 * Connects particle systems with the sub-emitters their particles set off. One part walks from
 * system to system to mark, time or start them; marking and timing carry the path of systems on
 * the way down so that loops end. The other part turns an event of one particle into a batch:
 * TriggerSubEmitter draws the chance, gathers the parent's world position, velocity and inherited
 * properties into a request and hands it to the child's EmitFromSubEmitter. Further methods pick
 * the transform behind the simulation space and deliver the collision forces gathered during an
 * update.
 */
#include <algorithm>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/IRaycast.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/ParticleSystem/ParticleSubEmitterRequest.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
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
// Sub-emitter lists may lead back to a system already on the way down; such a system is not
// visited again.
void MarkChildren(const ParticleSystem& system, dynamic_array<const ParticleSystem*>& path)
{
    if (!system.GetModules().sub.GetEnabled())
        return;
    dynamic_array<ParticleSystem*> subs(kMemTempAlloc);
    system.GetSubEmitterSystems(subs);
    // The path holds just the current chain, as each call removes its own entry at the end. With A
    // leading to B and B back to A, the walk from A marks B and stops there, while a system
    // reached over two separate branches is marked twice, to the same effect.
    path.push_back(&system);
    for (ParticleSystem* sub : subs)
    {
        if (std::find(path.begin(), path.end(), sub) != path.end())
            continue;
        ParticleSystemState& state = sub->GetState();
        state.stopEmitting = true;
        state.proceduralDisabled = true;
        state.isSubEmitterChild = true;
        // The walk goes deeper just through systems that have no place in the manager's list.
        if (sub->GetManagerIndex() < 0)
            MarkChildren(*sub, path);
    }
    path.pop_back();
}

// Returns the latest time at which a particle of a sub-emitter below this system can still be
// alive, if its parent dies at time. With time 2, a child lifetime of up to 3 and a grandchild
// lifetime of up to 1, the child gives 5 and the grandchild 6, so the result is 6. Without
// sub-emitters it is 0.
float SubEmitterLifetime(const ParticleSystem& system, float time, dynamic_array<const ParticleSystem*>& path)
{
    dynamic_array<ParticleSystem*> subs(kMemTempAlloc);
    system.GetSubEmitterSystems(subs);
    path.push_back(&system);
    float longest = 0.0f;
    for (ParticleSystem* sub : subs)
    {
        if (std::find(path.begin(), path.end(), sub) != path.end())
            continue;
        const float h = time + sub->GetModules().initial.startLifetime.FindMinMax().max;
        longest = std::max(longest, std::max(h, SubEmitterLifetime(*sub, h, path)));
    }
    path.pop_back();
    return longest;
}

// Walks the transforms depth first, and subEmitters grows along the way. A parent is handled
// before its children, so sub-emitters placed below their owner are already listed when the walk
// gets to them. An inactive object is not played, but its children are still visited.
void PlayHierarchyFrom(Transform& transform, bool withChildren, dynamic_array<ParticleSystem*>& subEmitters)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    ParticleSystem* system = gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
    if (system != nullptr && gameObject->IsActive())
    {
        if (system->GetModules().sub.GetEnabled())
            system->GetSubEmitterSystems(subEmitters);
        // A sub-emitter is driven by its owner's particles, so it is not played itself; it just
        // has its transform data brought up to date and kept under watch.
        if (std::find(subEmitters.begin(), subEmitters.end(), system) != subEmitters.end())
        {
            system->RefreshTransformCache();
            system->SetTransformInterest(true);
        }
        else
            system->Play(true);
    }
    if (!withChildren)
        return;
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        PlayHierarchyFrom(transform.GetChild(i), true, subEmitters);
}

// The probability draw of a parent particle: the same seed always decides the same way.
float ProbabilityDraw(uint32_t seed)
{
    const uint32_t x = seed + 1520730008u;
    const uint32_t w = x * 1790253981u + 1900727103u;
    const uint32_t t = x ^ (x << 11);
    // The low 23 bits divided by 2^23 give a value from 0 up to but not including 1, so a
    // probability of 1 lets each particle through.
    return static_cast<float>((w ^ (w >> 19) ^ t ^ (t >> 8)) & 0x7FFFFFu) * (1.0f / 8388608.0f);
}
} // namespace

// Appends to systems and leaves earlier entries alone, which PlayHierarchyFrom needs to collect
// over several systems. The array first grows to the largest possible number and is then cut to
// what was found: 2 entries before, 3 sub-emitters and 2 found make 4.
void ParticleSystem::GetSubEmitterSystems(dynamic_array<ParticleSystem*>& systems) const
{
    const SubModule& module = m_Modules->sub;
    const size_t before = systems.size();
    systems.resize_uninitialized(before + module.GetSubEmittersCount());
    // Filled by the call but not used here.
    size_t counts[SubModule::kTypeCount];
    const size_t found =
        module.GetSubEmittersCount() == 0 ? 0 : module.GetSubEmitterSystems(systems.data() + before, nullptr, nullptr, counts);
    systems.resize_uninitialized(before + found);
}

void ParticleSystem::MarkSubEmitterChildren()
{
    if (!m_Modules->sub.GetEnabled())
        return;
    dynamic_array<const ParticleSystem*> path(kMemTempAlloc);
    MarkChildren(*this, path);
}

float ParticleSystem::GetSubEmitterLifetime(float time) const
{
    dynamic_array<const ParticleSystem*> path(kMemTempAlloc);
    return SubEmitterLifetime(*this, time, path);
}

void ParticleSystem::PlayHierarchy(Transform& transform, bool withChildren)
{
    dynamic_array<ParticleSystem*> subEmitters(kMemTempAlloc);
    PlayHierarchyFrom(transform, withChildren, subEmitters);
}

// Tells which transform the simulation hangs on. A shape on a renderer comes before a custom
// simulation space, and the system's own transform is the fallback. other may be null when just
// the kind is wanted. It is set to null if the referenced object is gone or of the wrong type, and
// is left untouched when the result is kParticleTransformOwn.
int32_t ParticleSystem::GetSimulationSpaceTransform(Transform** other) const
{
    const ShapeModule& shape = m_Modules->shape;
    if (shape.GetEnabled() &&
        (shape.type == kShapeMeshRenderer || shape.type == kShapeSkinnedMeshRenderer || shape.type == kShapeSpriteRenderer))
    {
        if (other != nullptr)
        {
            const int32_t id = shape.type == kShapeMeshRenderer         ? shape.m_MeshRenderer.GetInstanceID()
                               : shape.type == kShapeSkinnedMeshRenderer ? shape.m_SkinnedMeshRenderer.GetInstanceID()
                                                                         : shape.m_SpriteRenderer.GetInstanceID();
            Object* object = InstanceIDToObject(id);
            GameObject* owner = object != nullptr && object->IsDerivedFrom(Vuruz::Component::GetStaticType())
                                    ? static_cast<Vuruz::Component*>(object)->GetGameObjectPtr()
                                    : nullptr;
            *other = owner != nullptr ? owner->QueryComponent<Transform>() : nullptr;
        }
        return kParticleTransformShapeRenderer;
    }
    if (m_ReadOnlyState->moveWithTransform == kSimulationSpaceCustom)
    {
        if (other != nullptr)
        {
            Object* object = InstanceIDToObject(m_ReadOnlyState->moveWithCustomTransform.GetInstanceID());
            *other = object != nullptr && object->IsDerivedFrom(Transform::GetStaticType()) ? static_cast<Transform*>(object)
                                                                                          : nullptr;
        }
        return kParticleTransformCustomSpace;
    }
    return kParticleTransformOwn;
}

// Hands the forces of each system in the manager's list to the physics engines and empties the
// lists, so nothing is applied twice.
void ParticleSystem::ApplyCollisionForces()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (manager == nullptr)
        return;
    for (ParticleSystem* system : manager->systems)
    {
        ParticleSystemState& state = *system->m_State;
        // The list is cleared even when there is no engine to take it.
        if (!state.worldCollisionForces2D.empty())
        {
            if (IPhysics2D* physics2D = GetIPhysics2D())
                physics2D->ApplyParticleForces(state.worldCollisionForces2D);
            state.worldCollisionForces2D.clear();
        }
        if (!state.worldCollisionForces3D.empty())
        {
            if (IRaycast* raycast = GetIRaycast())
                raycast->ApplyParticleCollisionForces(state.worldCollisionForces3D);
            state.worldCollisionForces3D.clear();
        }
        dynamic_array<ParticleCollisionForce>& forces = system->m_State->collisionForces;
        if (forces.empty())
            continue;
        // One system's collisionForces belong to a single engine, chosen by its collision mode.
        const bool twoD = system->m_Modules->collision.collisionMode != 0;
        const ParticleCollisionForceReceiver receiver =
            GetParticleCollisionForceReceiver(twoD ? kParticleCollisionPhysics2D : kParticleCollisionPhysics3D);
        // Without its engine the pushes of a frame are dropped, never kept for a later one.
        if (receiver != nullptr && (twoD ? GetIPhysics2D() != nullptr : GetIPhysics() != nullptr))
            receiver(forces.data(), forces.size());
        forces.clear();
    }
}

// Gives a trigger its own generator, seeded from the parent system's generator state plus the
// particle's seed. The parent's generator is read without being advanced, so the result does not
// depend on how many triggers came before.
void MakeTriggerEmissionState(const ParticleSystemUpdateData& data, uint32_t particleSeed,
                              ParticleSystemEmissionState& emission)
{
    emission.inverseAmount = 0.0f;
    emission.fractionalCarry = 0.0f;
    emission.random = Rand::FromSeed(data.state->emissionState.random.x + particleSeed);
}

// Emits from one sub-emitter on behalf of one particle. windowStart and windowEnd bound the
// emission time for births, and their difference becomes the span of the batch. firstAge and
// secondAge are passed on as its start and end time.
void TriggerSubEmitter(ParticleSystemEmissionState& emission, ParticleSystemUpdateData& data,
                       ParticleStorage& particles, int32_t type, size_t subEmitterIndex, size_t particleIndex,
                       float windowStart, float windowEnd, float firstAge, float secondAge, float windowOffset)
{
    (void)windowOffset;
    const ParticleSystemSubEmitterEntry* row = data.GetSubEmitter(type, subEmitterIndex);
    if (row == nullptr)
        return;
    const ParticleSystemSubEmitterEntry& entry = *row;
    // Needs its own test: a draw of exactly 0 is not greater than a probability of 0 and would
    // pass the next one.
    if (entry.emitProbability == 0.0f)
        return;
    const uint32_t seed = particles.randomSeed[particleIndex];
    if (ProbabilityDraw(seed) > entry.emitProbability)
        return;
    ParticleSystem* sub = entry.system;
    if (sub == nullptr)
        return;

    const size_t i = particleIndex;
    Vector3f position(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
    Vector3f velocity(particles.velocity[0][i] + particles.animatedVelocity[0][i],
                      particles.velocity[1][i] + particles.animatedVelocity[1][i],
                      particles.velocity[2][i] + particles.animatedVelocity[2][i]);
    // EmitFromSubEmitter expects world space. The velocity is transformed as a vector, so the
    // translation does not affect it.
    if (data.readOnlyState->moveWithTransform != kSimulationSpaceWorld)
    {
        position = data.state->localToWorld.MultiplyPoint3(position);
        velocity = data.state->localToWorld.MultiplyVector3(velocity);
    }

    const ParticleSystemEmissionState before = emission;
    const ParticleSystemEmissionData& counts = sub->GetModules().emission.m_Data;
    uint64_t distanceCount = 0;
    uint64_t count = 0;
    uint64_t spreadCount = 0;
    // Births emit at a rate over the window, with a cycle at least as long as windowEnd. Other
    // events use just the first burst, evaluated at time 0, and emit nothing if there is none.
    if (type == kSubEmitterBirth)
        count = EmissionModule::EmitOverTime(emission, spreadCount, counts, windowStart, windowEnd,
                                             std::max(windowEnd, sub->GetLengthInSec()));
    else if (counts.m_BurstCount > 0)
        count = EmissionModule::EvaluateBurstCount(emission, counts.m_Bursts[0], 0.0f);
    if (distanceCount == 0 && count == 0 && spreadCount == 0)
        return;

    ParticleSubEmitterRequest request;
    request.position = position;
    request.velocity = velocity;
    const uint32_t properties = static_cast<uint32_t>(entry.properties);
    ParticleInheritedBlock& inherited = request.inherited;
    inherited.randomSeed = seed;
    if (properties & kSubEmitterInheritColor)
        inherited.color = particles.color[i];
    if (properties & kSubEmitterInheritSize)
    {
        // The start size is passed on, not the current one. Without 3D sizes the x value stands
        // for the three axes.
        const float x = particles.startSize[0][i];
        inherited.size = particles.uses3DSize ? Vector3f(x, particles.startSize[1][i], particles.startSize[2][i])
                                              : Vector3f(x, x, x);
    }
    if (properties & kSubEmitterInheritRotation)
    {
        inherited.rotation = particles.uses3DRotation
                                 ? Vector3f(particles.rotation[0][i], particles.rotation[1][i], particles.rotation[2][i])
                                 : Vector3f(0.0f, 0.0f, particles.rotation[2][i]);
        if (particles.usesAxisOfRotation)
            inherited.axisOfRotation =
                Vector3f(particles.axisOfRotation[0][i], particles.axisOfRotation[1][i], particles.axisOfRotation[2][i]);
    }
    // Passes on the seconds left to live. With a 4-second life the inverse is 0.25, so at 75
    // percent that is 25 / 25 = 1 second. An age slightly above 100, as a dying particle may have,
    // counts as 0 left.
    if (properties & kSubEmitterInheritLifetime)
        inherited.lifetime = std::max(100.0f - particles.agePercent[i], 0.0f) / (100.0f * particles.invStartLifetime[i]);
    if (properties & kSubEmitterInheritDuration)
        inherited.age = secondAge;
    request.span = windowEnd - windowStart;
    request.startTime = firstAge;
    request.endTime = secondAge;
    // The time the parent system still has to simulate is what the new batch has to catch up.
    request.timeAhead = data.state->timeToSimulate;

    ParticleSystemUpdateData* subData = entry.updateData;
    ParticleSystemEmissionState distanceState = before;
    request.emission = &distanceState;
    request.count = distanceCount;
    request.spreadCount = static_cast<uint32_t>(distanceCount);
    sub->EmitFromSubEmitter(subData, request);
    // InitializeNewParticles reads the spacing, the carry and the seed through this pointer, so it
    // has to be the state the count was just drawn from.
    request.emission = &emission;
    request.count = count;
    request.spreadCount = static_cast<uint32_t>(spreadCount);
    sub->EmitFromSubEmitter(subData, request);
}

// Matches the death hook, with the update data as context. The particle at index must still be
// intact when it runs, since its position, velocity and seed are read here.
void TriggerDeathSubEmitters(void* context, ParticleStorage& particles, size_t index)
{
    ParticleSystemUpdateData& data = *static_cast<ParticleSystemUpdateData*>(context);
    const size_t count = data.subEmitterTypeCounts[kSubEmitterDeath];
    for (size_t k = 0; k < count; ++k)
    {
        // Built anew for each sub-emitter, so none of them shifts the draws of the next.
        ParticleSystemEmissionState emission;
        MakeTriggerEmissionState(data, particles.randomSeed[index], emission);
        // A death has no duration: the window is empty, and both ages are 1, the end of life.
        TriggerSubEmitter(emission, data, particles, kSubEmitterDeath, k, index, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    }
}
