#pragma once
#include <cstdint>
#include "Modules/Physics/PhysicsQuery.h"
#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class GameObject;
class PhysicsScene;
class Rigidbody;

// The 3D physics settings, the registry of physics scenes and the simulation step with its pose
// write-back and interpolation. Main thread only.
class PhysicsManager
{
public:
    static constexpr int kLayerCount = 32;
    static constexpr int32_t kMinSolverIterations = 1;
    static constexpr int32_t kMaxSolverIterations = 255;

    struct Settings
    {
        Vector3f m_Gravity{0.0f, -9.81f, 0.0f};
        float m_SleepThreshold = 0.005f;
        float m_DefaultContactOffset = 0.01f;
        float m_BounceThreshold = 2.0f;
        bool m_QueriesHitTriggers = true;
        bool m_EnableAdaptiveForce = false;
        int32_t m_DefaultSolverIterations = 6;
        int32_t m_DefaultSolverVelocityIterations = 1;
        int32_t m_ContactsGeneration = 1;
        bool m_QueriesHitBackfaces = false;
        bool m_AutoSimulation = true;
        bool m_AutoSyncTransforms = false;
        bool m_ReuseCollisionCallbacks = false;
        float m_ClothInterCollisionDistance = 0.0f;
        float m_ClothInterCollisionStiffness = 0.0f;
        bool m_ClothInterCollisionSettingsToggle = false;
        int32_t m_ContactPairsMode = 0;
        int32_t m_BroadphaseType = 0;
        Vector3f m_WorldBoundsCenter{0.0f, 0.0f, 0.0f};
        Vector3f m_WorldBoundsExtent{250.0f, 250.0f, 250.0f};
        int32_t m_WorldSubdivisions = 8;
        int32_t m_FrictionType = 0;
        bool m_EnableEnhancedDeterminism = false;
        bool m_EnableUnifiedHeightmaps = true;
    };

    PhysicsManager();
    virtual ~PhysicsManager();
    PhysicsManager(const PhysicsManager&) = delete;
    PhysicsManager& operator=(const PhysicsManager&) = delete;

    const Settings& GetSettings() const { return m_Settings; }
    Settings& GetSettings() { return m_Settings; }
    void ResetSettings();

    // --- Scenes ---------------------------------------------------------------------------------
    virtual int32_t CreatePhysicsScene();
    virtual void DestroyPhysicsScene(int32_t handle);
    virtual bool IsDefaultPhysicsScene(int32_t handle) const;
    virtual int32_t GetDefaultPhysicsSceneHandle() const;
    PhysicsScene* GetPhysicsSceneFromHandle(int32_t handle) const;
    PhysicsScene* GetDefaultPhysicsScenePtr() const { return GetPhysicsSceneFromHandle(GetDefaultPhysicsSceneHandle()); }
    PhysicsScene* GetPhysicsSceneForGameObject(const GameObject& gameObject) const;
    // Scenes left without actors after scene unloads are made afresh.
    void ResetEmptyScenes();

    // The default scene as scripts hold it.
    PhysicsSceneHandle GetDefaultPhysicsScene() const;
    bool IsValidPhysicsScene(const PhysicsSceneHandle& scene) const;

    PhysicsQuery& GetPhysicsQuery() { return *m_Query; }
    // A collision world installs its query here (not owned); null restores the built-in one, which
    // hits nothing.
    void SetPhysicsQuery(PhysicsQuery* query);

    // --- Stepping -------------------------------------------------------------------------------
    // Steps one scene by `step` seconds and writes the poses back, parents before children.
    void Simulate(int32_t handle, float step);
    // The fixed step: the default scene by the fixed delta time, while auto simulation is on.
    void FixedUpdate();
    // Bodies that have no kit actor take their pending kinematic targets.
    void Simulate();
    void SyncTransforms();
    void AutoSyncTransforms();
    void CompletePendingJobs();
    // Interpolated and extrapolated poses of the default scene at `currentTime` on the fixed clock.
    void InterpolatePoses(double currentTime);
    // Interpolated transforms go back onto their simulated poses before the frame's fixed steps.
    void ResetInterpolatedPoses();

    // --- Layers and pairs -----------------------------------------------------------------------
    // True when the two layers do not collide. Out of range logs an error and answers false.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void SetIgnoreLayerCollision(int layer1, int layer2, bool ignore);
    // Stored matrices with fewer rows collide on the missing ones; rows past the last layer are ignored.
    void SetLayerCollisionMatrix(const uint32_t* rows, size_t rowCount);
    bool GetIgnoreCollision(const void* collider1, const void* collider2) const;

    // --- Settings with rules --------------------------------------------------------------------
    void SetDefaultContactOffset(float offset);
    void SetDefaultSolverIterations(int32_t iterations);
    void SetDefaultSolverVelocityIterations(int32_t iterations);
    float GetSleepThreshold() const { return m_Settings.m_SleepThreshold; }
    void SetAutoSyncTransforms(bool value) { m_Settings.m_AutoSyncTransforms = value; }
    bool GetErrorReporting() const { return m_ErrorReporting; }
    void SetErrorReporting(bool value) { m_ErrorReporting = value; }
    bool GetInterpolationEnabled() const { return m_InterpolationEnabled; }
    void SetInterpolationEnabled(bool value) { m_InterpolationEnabled = value; }

    // Transform-change systems, registered by the kit start-up; -1 while unregistered.
    enum ChangeSystem
    {
        kColliderScale,
        kColliderMoveTurn,
        kBodyMove,
        kBodyTurn,
        kBodyAnimation,
        kChangeSystemCount
    };
    void RegisterChangeSystems();
    void UnregisterChangeSystems();
    void SetRigidbodyTransformInterest(Rigidbody& body, bool interested);

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

private:
    uint64_t ChangeSystemBit(ChangeSystem system) const;
    void ClearWriteBackChanges();
    void WriteBack(PhysicsScene& scene);

    Settings m_Settings;
    uint32_t m_LayerCollisionMatrix[kLayerCount];
    PhysicsQuery m_NoCollisionQuery;
    PhysicsQuery* m_Query;
    dynamic_array<JobFence> m_PendingFences;
    bool m_ErrorReporting = true;
    bool m_InterpolationEnabled = false;
    int32_t m_ChangeSystems[kChangeSystemCount];
    int32_t m_ColliderHierarchySystem = -1;
    int32_t m_RigidbodyHierarchySystem = -1;
    dynamic_array<Rigidbody*> m_Bodies;
};

// Made on first use and never destroyed: bodies may unregister during the program's exit.
PhysicsManager& GetPhysicsManager();
