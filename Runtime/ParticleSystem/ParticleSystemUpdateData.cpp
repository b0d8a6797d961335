/*
 * Builds and tears down the working record of one system's update. The constructor only links the
 * record to its owner and leaves the tables empty; PrepareSubEmitters then lists the module's
 * children, allocates one row for each and marks the children as driven by this system. The
 * sub-emitter table and the collision planes belong to the record and go back to kMemTempJobAlloc
 * when it is destroyed.
 */
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/ParticleScratchArray.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

ParticleSystemUpdateData::ParticleSystemUpdateData(ParticleSystem& owner, float delta)
    : system(&owner), readOnlyState(&owner.GetReadOnlyState()), state(&owner.GetState()), deltaTime(delta),
      subEmitters(nullptr), subEmitterCount(0), subEmitterTypeStarts{}, subEmitterTypeCounts{},
      collisionPlanes(nullptr), collisionPlaneCount(0), forceSources(kMemTempJobAlloc), windTime(0.0f)
{
}

ParticleSystemUpdateData::~ParticleSystemUpdateData()
{
    // Runs in the body, while forceSources still exists; the array itself is destroyed only after
    // the body ends.
    ExternalForcesModule::ReleaseForceSources(*this);
    if (subEmitters != nullptr)
        VZ_FREE(kMemTempJobAlloc, subEmitters);
    if (collisionPlanes != nullptr)
        VZ_FREE(kMemTempJobAlloc, collisionPlanes);
    collisionPlaneCount = 0;
}

void ParticleSystemUpdateData::AllocateSubEmitters(size_t count)
{
    if (subEmitters != nullptr)
        VZ_FREE(kMemTempJobAlloc, subEmitters);
    subEmitters = nullptr;
    subEmitterCount = count;
    // With each type's count at 0, GetSubEmitter answers null for any index, even when count is 0
    // and no table follows.
    for (int t = 0; t < kSubEmitterKindCount; ++t)
    {
        subEmitterTypeStarts[t] = nullptr;
        subEmitterTypeCounts[t] = 0;
    }
    if (count == 0)
        return;
    subEmitters = static_cast<ParticleSystemSubEmitterEntry*>(
        VZ_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ParticleSystemSubEmitterEntry) * count, 16));
    for (size_t i = 0; i < count; ++i)
        subEmitters[i] = ParticleSystemSubEmitterEntry{0, 0.0f, nullptr, nullptr};
}

void ParticleSystemUpdateData::PrepareSubEmitters()
{
    const SubModule& module = system->GetModules().sub;
    const size_t listed = module.GetSubEmittersCount();
    ParticleScratchArray<ParticleSystem*, 2000> systems(listed);
    ParticleScratchArray<int32_t, 2000> properties(listed);
    ParticleScratchArray<float, 2000> probabilities(listed);
    size_t counts[kSubEmitterKindCount];
    // An empty list leaves counts unset; found is then 0 and the function returns before reading
    // it.
    const size_t found =
        listed == 0 ? 0 : module.GetSubEmitterSystems(systems.data(), properties.data(), probabilities.data(), counts);
    AllocateSubEmitters(found);
    if (found == 0)
        return;
    ParticleSystemSubEmitterEntry* start = subEmitters;
    // Counts of {2, 0, 1, 0, 0} put birth at row 0, collision and death both at row 2, and trigger
    // at row 3.
    for (int t = 0; t < kSubEmitterKindCount; ++t)
    {
        subEmitterTypeStarts[t] = start;
        subEmitterTypeCounts[t] = counts[t];
        start += counts[t];
    }
    for (size_t j = 0; j < found; ++j)
    {
        // Driven by this system from now on: it emits only what its parent's particles ask for.
        ParticleSystemState& child = systems[j]->GetState();
        child.isSubEmitterChild = true;
        child.stopEmitting = true;
        subEmitters[j] = ParticleSystemSubEmitterEntry{properties[j], probabilities[j], systems[j], nullptr};
    }
    if (counts[kSubEmitterBirth] != 0)
        system->EnsureEmitAccumulators(static_cast<int32_t>(std::min<size_t>(counts[kSubEmitterBirth], 2)));
}
