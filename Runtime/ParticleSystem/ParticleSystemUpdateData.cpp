#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

ParticleSystemUpdateData::ParticleSystemUpdateData(ParticleSystem& owner, float delta)
    : system(&owner), readOnlyState(&owner.GetReadOnlyState()), state(&owner.GetState()), deltaTime(delta),
      subEmitters(nullptr), subEmitterCount(0), forceFields(kMemTempJobAlloc), forceFieldTime(0.0),
      forceFieldWords{0, 0}
{
    for (dynamic_array<ParticleSystem*>& list : subEmittersByKind)
        list.set_memory_label(kMemTempJobAlloc);
}

ParticleSystemUpdateData::~ParticleSystemUpdateData()
{
    if (subEmitters != nullptr)
        VZ_FREE(kMemTempJobAlloc, subEmitters);
}

void ParticleSystemUpdateData::AllocateSubEmitters(size_t count)
{
    if (subEmitters != nullptr)
        VZ_FREE(kMemTempJobAlloc, subEmitters);
    subEmitters = nullptr;
    subEmitterCount = count;
    if (count == 0)
        return;
    subEmitters = static_cast<ParticleSystemSubEmitterEntry*>(VZ_MALLOC_ALIGNED(
        kMemTempJobAlloc, sizeof(ParticleSystemSubEmitterEntry) * count, alignof(ParticleSystemSubEmitterEntry)));
    for (size_t i = 0; i < count; ++i)
        subEmitters[i] = ParticleSystemSubEmitterEntry{nullptr, nullptr};
}
