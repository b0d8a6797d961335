#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/ParticleSystem/ForceSourceEntry.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleSystem;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
struct ParticleSystemUpdateData;
struct ParticleCollisionPlane;

// One row of the sub-emitter table: what the module's list says of the child, the child, and the
// record of its update, filled in by the scheduler.
struct ParticleSystemSubEmitterEntry
{
    int32_t properties;
    float emitProbability;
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

// What one update of one system works on. Handed to a job, it is allocated under TempJobAlloc and
// the job frees it; a main-thread update keeps it on the stack.
struct ParticleSystemUpdateData
{
    ParticleSystemUpdateData(ParticleSystem& owner, float delta);
    ~ParticleSystemUpdateData();
    ParticleSystemUpdateData(const ParticleSystemUpdateData&) = delete;
    ParticleSystemUpdateData& operator=(const ParticleSystemUpdateData&) = delete;

    // Allocates the table (under TempJobAlloc, 16-byte aligned, rows cleared); an earlier one is freed.
    void AllocateSubEmitters(size_t count);
    // The table from the system's sub-emitter module, grouped by type; each child is prepared to be
    // fed by this system. Main thread.
    void PrepareSubEmitters();
    // Row index of the type's table.
    ParticleSystemSubEmitterEntry* GetSubEmitter(int32_t type, size_t index) const
    {
        return type >= 0 && type < kSubEmitterKindCount && index < subEmitterTypeCounts[type]
                   ? subEmitterTypeStarts[type] + index
                   : nullptr;
    }

    ParticleSystem* system;
    ParticleSystemReadOnlyState* readOnlyState;
    ParticleSystemState* state;
    float deltaTime;
    ParticleSystemSubEmitterEntry* subEmitters;
    size_t subEmitterCount;
    // Type t's rows start at subEmitterTypeStarts[t]; the types follow each other in ascending order.
    ParticleSystemSubEmitterEntry* subEmitterTypeStarts[kSubEmitterKindCount];
    size_t subEmitterTypeCounts[kSubEmitterKindCount];
    // The collision module's planes for this update, in the simulation space (TempJobAlloc).
    ParticleCollisionPlane* collisionPlanes;
    size_t collisionPlaneCount;
    // The external forces' sources, released with the record; the wind's clock.
    dynamic_array<ForceSourceEntry> forceSources;
    float windTime;
};
