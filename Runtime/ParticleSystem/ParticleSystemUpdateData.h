#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/ForceSourceEntry.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleSystem;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
struct ParticleSystemUpdateData;

// A sub-emitter system and the record of its update, filled in by the scheduler.
struct ParticleSystemSubEmitterEntry
{
    ParticleSystem* system;
    ParticleSystemUpdateData* updateData;
};

enum ParticleSubEmitterKind
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
    kSubEmitterTrigger = 3,
    kSubEmitterManual = 4,
    kSubEmitterKindCount = 5,
};

// One sub-emitter of a kind as the parent's update fires it: the entry of the child array that names
// the system and its update data, and what the module's list says of it.
struct ParticleSubEmitterEmitEntry
{
    size_t child;
    uint32_t properties;
    float emitProbability;
};

// What one update of one system works on. Handed to a job, it is allocated under TempJobAlloc and
// the job frees it; a main-thread update keeps it on the stack.
struct ParticleSystemUpdateData
{
    ParticleSystemUpdateData(ParticleSystem& owner, float delta);
    ~ParticleSystemUpdateData();
    ParticleSystemUpdateData(const ParticleSystemUpdateData&) = delete;
    ParticleSystemUpdateData& operator=(const ParticleSystemUpdateData&) = delete;

    // Allocates the child array (under TempJobAlloc); an earlier one is freed.
    void AllocateSubEmitters(size_t count);
    // The child array and the per-kind lists from the system's sub-emitter module.
    void PrepareSubEmitters();

    ParticleSystem* system;
    ParticleSystemReadOnlyState* readOnlyState;
    ParticleSystemState* state;
    float deltaTime;
    ParticleSystemSubEmitterEntry* subEmitters;
    size_t subEmitterCount;
    dynamic_array<ParticleSubEmitterEmitEntry> subEmittersByKind[kSubEmitterKindCount];
    // The external forces' sources, released with the record; the wind's clock.
    dynamic_array<ForceSourceEntry> forceSources;
    float windTime;
};
