#pragma once
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleUpdateDataPool.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Utilities/DynamicArray.h"

class ParticleSystem;
namespace Vuruz
{
class Component;
}

// The renderer side fills this in when it can wait on a device's CPU fence; without one a fence
// value is only cleared.
typedef void (*ParticleGeometryCPUFenceWaiter)(uint64_t fence);

// The systems with work this frame and the fences of the geometry jobs still reading particles.
// Main thread, except PushGeometryJobFence, which geometry jobs call from any thread.
class alignas(64) ParticleSystemManager
{
public:
    ParticleSystemManager();
    // Frees the fence nodes without waiting on them.
    ~ParticleSystemManager();
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    void SyncGeometryJobs();
    // Frees every node of the fence stack without waiting on its fence: at tear-down nothing may run.
    void DrainFences();
    void PushGeometryJobFence(const JobFence& fence);
    void SetGeometryCPUFence(uint64_t fence) { geometryCPUFence = fence; }
    bool HasGeometryJobs() const { return geometryCPUFence != 0 || !geometryJobFences.IsEmpty(); }
    // One xorshift step of the automatic-seed generator.
    uint32_t NextRandomSeed();

    dynamic_array<ParticleSystem*> systems;
    uint64_t geometryCPUFence;
    AtomicStack geometryJobFences;
    Rand random;
    // The records of the frame's update jobs.
    ParticleUpdateDataPool updateData;
};

// Null before the class has started up.
ParticleSystemManager* GetParticleSystemManagerPtr();
void CreateParticleSystemManager();
void DestroyParticleSystemManager();
void SetParticleGeometryCPUFenceWaiter(ParticleGeometryCPUFenceWaiter waiter);

