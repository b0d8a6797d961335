#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class MinMaxCurve;
class ParticleSystemModules;
class Renderer;
class Transform;
struct ParticleSystemEmissionState;
struct ParticleSystemEmitParams;
struct ParticleSystemParticle;
struct ParticleSystemUpdateData;
struct ParticleSubEmitterRequest;
class ParticleStorage;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
struct TransformAccess;

// Bits of the update flags.
enum ParticleSystemUpdateFlags : uint32_t
{
    kParticleUpdateFixedSteps = 1,
    kParticleUpdateProceduralFastForward = 2,
};

// Bits of the simulate flags.
enum ParticleSystemSimulateFlags : uint32_t
{
    kParticleSimulateFixedSteps = 1,
    kParticleSimulateRestart = 2,
};

// Where the emitter's cached transform comes from.
enum ParticleTransformKind : int32_t
{
    kParticleTransformOwn = 0,
    kParticleTransformShapeRenderer = 1,
    kParticleTransformCustomSpace = 2,
};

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
    // The game object's particle renderer, or null.
    Renderer* GetRenderer() const;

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

    ParticleStorage& GetParticles() { return *m_Particles; }
    const ParticleStorage& GetParticles() const { return *m_Particles; }
    ParticleSystemReadOnlyState& GetReadOnlyState() { return *m_ReadOnlyState; }
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return *m_ReadOnlyState; }
    ParticleSystemState& GetState() { return *m_State; }
    const ParticleSystemState& GetState() const { return *m_State; }
    ParticleSystemModules& GetModules() { return *m_Modules; }
    const ParticleSystemModules& GetModules() const { return *m_Modules; }

    // A geometry job's share of the particles and the modules; the last release frees both and
    // answers true.
    static void AcquireShare(ParticleStorage& particles);
    static bool ReleaseShare(ParticleStorage& particles, ParticleSystemModules& modules);

    // The update job of the frame; SyncJobs waits on it.
    void SetUpdateJob(const JobFence& fence);

    static void OnHierarchyChanged(const TransformAccess* accesses, uint32_t count);

    // The time manager's current game time; 0 without one.
    static double GetGameTime();

    // The frame: the begin step of PreLateUpdate, the end step of PostLateUpdate, and both at once
    // after a scene load.
    static void BeginUpdateAllStep();
    static void UpdateTransforms();
    static void BeginUpdateAll(float multiplier);
    static void EndUpdateAll();
    static void UpdateAll();
    static void DistributeRaycastBudget();
    // With the frame's budget for systems that share it.
    static void DistributeRaycastBudget(int32_t frameBudget);
    int32_t GetRaycastBudget() const { return m_RaycastBudget; }
    static void ApplyCollisionForces();
    static float GetStepSize(bool fixedSteps, bool unscaled, float dt);
    // The job body: updates and frees the record.
    static void UpdateJob(void* updateData);
    static void Update(ParticleSystemUpdateData& data, uint32_t flags, int32_t raycastBudget);
    void UpdateImmediate(uint32_t flags, float time);
    void PrepareUpdate(ParticleSystemUpdateData& data);
    // The lights module's template light and the renderer's mode, before the update job.
    void PrepareLights();
    void AfterUpdate();
    bool NeedsSizesEachStep() const;
    void UpdateSizes(size_t first, size_t end);
    static void UpdateSubStep(ParticleSystemUpdateData& data, size_t first, size_t end, size_t* killCounter,
                              float step, bool withShape = false);
    static void UpdateLifetimes(ParticleSystemUpdateData& data, size_t first, float step, size_t* killCounter);
    void CacheTransform(int32_t kind, Transform* own, Transform* other);
    // The kind of transform the cache is refreshed from, and that transform when asked for.
    int32_t GetSimulationSpaceTransform(Transform** other) const;
    void RefreshTransformCache();

    // Playback.
    void Play(bool allowPrewarm = true);
    void Simulate(uint32_t flags, float time);
    void Prewarm();
    bool ComputePrewarmTime(float& simulationLength, float time);
    float GetSubEmitterLifetime(float time) const;
    void Clear();
    void ClearParticles();
    void StopEmittingAtEnd(bool keepIfAlive);
    bool IsAliveWhileCulled(double time) const;
    bool CanDropTransformInterest() const;
    void PrepareForEmit();
    void Emit(int32_t count);
    void EmitParticle(const ParticleSystemParticle& particle);
    void EmitWithParams(const ParticleSystemEmitParams& params, int32_t count);
    void ReserveEstimatedParticles();
    size_t EstimateMaxParticles() const;
    // Plays the systems of a hierarchy, leaving sub-emitters of systems above them to their parents.
    static void PlayHierarchy(Transform& transform, bool withChildren);

    // Spawning.
    size_t AddNewParticles(size_t& count, size_t& firstFree);
    void InitializeNewParticles(ParticleSystemUpdateData& data, ParticleSystemEmissionState& emission, bool worldSpace,
                                const Vector3f& inheritedVelocity, const Matrix4x4f& emitter, size_t first,
                                float startTime, float span, float extraSteps, float endTime, size_t spreadCount,
                                size_t& count, bool withShape);
    void PlaceNewParticles(ParticleSystemUpdateData& data, size_t first, size_t firstFree, size_t count,
                           int32_t limit);
    void EmitAtTime(ParticleSystemUpdateData& data, size_t spreadCount, size_t count, float time, float span,
                    float extraSteps);
    // The particles owed for the emitter's travel over dt, born at playback time time.
    void EmitOverDistance(ParticleSystemUpdateData& data, float time, float dt);
    void ApplyStartSpeed(size_t first, size_t end, const Vector3f& emitterVelocity, const float* birthTimes,
                         bool applyStartSpeed, bool worldSpace);
    void EnsureParticleArrays();
    void EmitFromSubEmitter(ParticleSystemUpdateData* data, const ParticleSubEmitterRequest& request);

    // Sub-emitters.
    void MarkSubEmitterChildren();
    // Appends the module's distinct live sub-emitter systems, grouped by type; none while it is off.
    void GetSubEmitterSystems(dynamic_array<ParticleSystem*>& systems) const;

private:
    template <class TransferFunction> void TransferSettings(TransferFunction& transfer);
    void AfterRead(int32_t cullingModeBefore, int32_t moveWithTransformBefore, int32_t scalingModeBefore);
    void ReseedModules();
    void ApplyStopAction();
    friend struct ParticleSubEmitterScheduler;

    ParticleStorage* m_Particles;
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
