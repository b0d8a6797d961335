#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"

ParticleSystemUpdateData::ParticleSystemUpdateData(ParticleSystem& owner, float delta)
    : system(&owner), readOnlyState(&owner.GetReadOnlyState()), state(&owner.GetState()), deltaTime(delta),
      subEmitters(nullptr), subEmitterCount(0), forceSources(kMemTempJobAlloc),
      windTime(0.0f)
{
    for (dynamic_array<ParticleSubEmitterEmitEntry>& list : subEmittersByKind)
        list.set_memory_label(kMemTempJobAlloc);
}

ParticleSystemUpdateData::~ParticleSystemUpdateData()
{
    ExternalForcesModule::ReleaseForceSources(*this);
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

void ParticleSystemUpdateData::PrepareSubEmitters()
{
    const SubModule& module = system->GetModules().sub;
    dynamic_array<ParticleSystem*> systems(kMemTempAlloc);
    dynamic_array<int32_t> entries(kMemTempAlloc);
    module.GetValidSubEmitters(systems, &entries);
    AllocateSubEmitters(systems.size());
    for (dynamic_array<ParticleSubEmitterEmitEntry>& list : subEmittersByKind)
        list.clear();
    for (size_t i = 0; i < systems.size(); ++i)
    {
        subEmitters[i].system = systems[i];
        const SubEmitterData& entry = module.subEmitters[entries[i]];
        if (entry.type >= 0 && entry.type < kSubEmitterKindCount)
            subEmittersByKind[entry.type].push_back(
                ParticleSubEmitterEmitEntry{i, entry.properties, entry.emitProbability});
    }
}
