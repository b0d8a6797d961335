#pragma once
#include <cstdint>
#include <string>
#include "Modules/Physics/PhysicsListLink.h"
#include "Modules/Physics/PhysicsQuery.h"
#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class GameObject;
class PhysicsScene;
class Rigidbody;

// The 3D physics settings (manager slot 9), the registry of physics scenes and the simulation step
// with its pose write-back and interpolation. Main thread only.
class PhysicsManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassVersion = 10;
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

    PhysicsManager(MemLabelId label, ObjectCreationMode mode);
    ~PhysicsManager() override;
    PhysicsManager(const PhysicsManager&) = delete;
    PhysicsManager& operator=(const PhysicsManager&) = delete;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Pending collider messages are dropped, not freed: their colliders own the nodes.
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Defaults, only while the kit is loaded.
    void ResetFields() override;
    DECLARE_OBJECT_TRANSFER()

    // The registered class start-up: field renames of older data, then the kit.
    static void InitializeClass();
    static void CleanupClass();

    const Settings& GetSettings() const { return m_Settings; }
    Settings& GetSettings() { return m_Settings; }
    // Defaults whether or not the kit is loaded.
    void ResetSettings();
    int32_t GetDefaultMaterialInstanceID() const { return m_DefaultMaterial; }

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
    // A stand-in query is installed here (not owned); null restores the built-in one, which casts
    // into the kit scenes.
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
    const uint32_t* GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    bool GetIgnoreCollision(const void* collider1, const void* collider2) const;

    // --- Settings with rules --------------------------------------------------------------------
    void SetDefaultContactOffset(float offset);
    void SetDefaultSolverIterations(int32_t iterations);
    void SetDefaultSolverVelocityIterations(int32_t iterations);
    float GetSleepThreshold() const { return m_Settings.m_SleepThreshold; }
    void SetClothInterCollisionDistance(float value);
    void SetClothInterCollisionStiffness(float value);
    // The kit's first material from the default material, or the built-in friction when none.
    void ApplyDefaultMaterial();

    // --- Collider messages ----------------------------------------------------------------------
    // Node of the pending-message list; owned by its collider, posted at the next step.
    struct PendingMessage
    {
        PhysicsListLink m_Link{this};
        const char* m_Text = nullptr;
        int32_t m_InstanceID = 0;
        std::string m_Path;
        bool m_Warning = true;
    };
    void QueueMessage(PendingMessage& message) { m_PendingMessages.PushBack(message.m_Link); }
    size_t GetPendingMessageCount() const { return m_PendingMessages.Count(); }
    void ReportPendingMessages();
    void SetAutoSyncTransforms(bool value) { m_Settings.m_AutoSyncTransforms = value; }
    bool GetErrorReporting() const { return m_ErrorReporting; }
    void SetErrorReporting(bool value) { m_ErrorReporting = value; }
    bool GetInterpolationEnabled() const { return m_InterpolationEnabled; }
    void SetInterpolationEnabled(bool value) { m_InterpolationEnabled = value; }

    // Transform-change systems, registered by the kit start-up.
    void RegisterChangeSystems();
    void UnregisterChangeSystems();
    void SetRigidbodyTransformInterest(Rigidbody& body, bool interested);

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);


private:
    void ClearWriteBackChanges();
    // Every step but the default scene's without bodies, which returns before this call.
    void SimulateChecked(int32_t handle, float step);
    // The part of a step that reaches the kit, for a scene with bodies.
    void StepScene(PhysicsScene& scene, float step);
    void WriteBack(PhysicsScene& scene);

    Settings m_Settings;
    int32_t m_DefaultMaterial = 0;
    uint32_t m_LayerCollisionMatrix[kLayerCount];
    PhysicsListLink m_PendingMessages;
    PhysicsQuery m_KitQuery;
    PhysicsQuery* m_Query;
    dynamic_array<JobFence> m_PendingFences;
    bool m_ErrorReporting = true;
    bool m_InterpolationEnabled = false;
};

// The manager of slot 9 once loaded; before that (and in programs that never load one) a manager
// made on first use and kept to process exit, so that bodies may unregister during the exit.
PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();
