#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Jobs/JobFence.h"

class MinMaxCurve;
class ParticleSystemModules;
class ParticleSystemParticleArrays;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
struct TransformAccess;

// Emits and simulates particles for the renderer on its game object. The particle store and the
// modules are shared with the geometry jobs, which may outlive the component: the store's share
// count decides who frees both. Main thread; every read or write of the particles, the state or the
// modules goes through SyncJobs first.
class ParticleSystem : public Vuruz::Component
{
public:
    ParticleSystem(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    static const Vuruz::Type* GetStaticType();
    const Vuruz::Type* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();
    // The bit of the particle systems' transform-change interest.
    static uint64_t GetTransformChangeMask();

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    bool SupportsEnabledFlag() const override { return false; }
    bool GetEnabled() const override { return true; }
    DECLARE_OBJECT_TRANSFER()

    // Waits for this system's update job (running its after-update when time moved) and, when asked,
    // for every geometry job.
    void SyncJobs(bool includeGeometryJobs = true);
    // SyncJobs without the geometry jobs on every listed system; nothing before class start-up.
    static void SyncAllJobs();

    void AddToManager();
    void RemoveFromManager();
    int32_t GetManagerIndex() const { return m_ManagerIndex; }
    void SetTransformInterest(bool on);

    size_t GetParticleCount() const;
    bool IsPlaying() const;
    void ApplyRandomSeed();
    // The test of whether the settings alone describe where the particles can be.
    static bool DetermineSupportsProcedural(const ParticleSystemReadOnlyState& settings,
                                            const ParticleSystemModules& modules);
    bool DetermineSupportsProcedural() const;

    void CullIfInvisible();
    void Cull();
    void ResumeFromCulling();

    float GetStartDelay() const;
    void SetStartDelay(float delay);
    MinMaxCurve& GetStartDelayCurve();
    float GetSimulationSpeed() const;
    void SetSimulationSpeed(float speed);
    bool GetLooping() const;
    void SetLooping(bool looping);
    float GetLengthInSec() const;
    bool GetPlayOnAwake() const;
    // On this system and every particle system below it.
    void SetPlayOnAwake(bool playOnAwake);

    void EnsureRenderer();
    void GetTextureSheetTiles(int32_t& tilesX, int32_t& tilesY) const;
    void EnsureRotationAxis();
    void EnsureEmitAccumulators(int32_t count);

    ParticleSystemParticleArrays& GetParticles() { return *m_Particles; }
    const ParticleSystemParticleArrays& GetParticles() const { return *m_Particles; }
    ParticleSystemReadOnlyState& GetReadOnlyState() { return *m_ReadOnlyState; }
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return *m_ReadOnlyState; }
    ParticleSystemState& GetState() { return *m_State; }
    const ParticleSystemState& GetState() const { return *m_State; }
    ParticleSystemModules& GetModules() { return *m_Modules; }
    const ParticleSystemModules& GetModules() const { return *m_Modules; }

    // A geometry job's share of the particles and the modules; the last release frees both.
    static void AcquireShare(ParticleSystemParticleArrays& particles);
    static void ReleaseShare(ParticleSystemParticleArrays& particles, ParticleSystemModules& modules);

    // The update job of the frame; SyncJobs waits on it.
    void SetUpdateJob(const JobFence& fence);

    static void OnHierarchyChanged(const TransformAccess* accesses, uint32_t count);

private:
    template <class TransferFunction> void TransferSettings(TransferFunction& transfer);
    void AfterRead(int32_t cullingModeBefore, int32_t moveWithTransformBefore, int32_t scalingModeBefore);
    void ReseedModules();

    ParticleSystemParticleArrays* m_Particles;
    ParticleSystemReadOnlyState* m_ReadOnlyState;
    ParticleSystemState* m_State;
    ParticleSystemModules* m_Modules;
    int32_t m_CollisionQuality;
    int32_t m_CollisionQueryPeriod;
    int32_t m_CollisionQueryCountdown;
    int32_t m_RaycastBudget;
    int32_t m_ManagerIndex;
    bool m_UpdateJobPending;
    JobFence m_UpdateJobFence;
};
