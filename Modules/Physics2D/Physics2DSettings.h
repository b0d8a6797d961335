#pragma once
#include <cstdint>
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/DynamicArray.h"

#include "Modules/Physics2D/PhysicsMaterial2D.h"

// The job options travel as their own versioned record; the solver owns the plain struct.
template <> struct SerializeTraits<PhysicsJobOptions2D>
{
    static const char* GetTypeString() { return "PhysicsJobOptions2D"; }
    template <class TransferFunction> static void Transfer(PhysicsJobOptions2D& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(data.useMultithreading, "useMultithreading");
        transfer.Transfer(data.useConsistencySorting, "useConsistencySorting");
        transfer.Align();
        transfer.Transfer(data.m_InterpolationPosesPerJob, "m_InterpolationPosesPerJob");
        transfer.Transfer(data.m_NewContactsPerJob, "m_NewContactsPerJob");
        transfer.Transfer(data.m_CollideContactsPerJob, "m_CollideContactsPerJob");
        transfer.Transfer(data.m_ClearFlagsPerJob, "m_ClearFlagsPerJob");
        transfer.Transfer(data.m_ClearBodyForcesPerJob, "m_ClearBodyForcesPerJob");
        transfer.Transfer(data.m_SyncDiscreteFixturesPerJob, "m_SyncDiscreteFixturesPerJob");
        transfer.Transfer(data.m_SyncContinuousFixturesPerJob, "m_SyncContinuousFixturesPerJob");
        transfer.Transfer(data.m_FindNearestContactsPerJob, "m_FindNearestContactsPerJob");
        transfer.Transfer(data.m_UpdateTriggerContactsPerJob, "m_UpdateTriggerContactsPerJob");
        transfer.Transfer(data.m_IslandSolverCostThreshold, "m_IslandSolverCostThreshold");
        transfer.Transfer(data.m_IslandSolverBodyCostScale, "m_IslandSolverBodyCostScale");
        transfer.Transfer(data.m_IslandSolverContactCostScale, "m_IslandSolverContactCostScale");
        transfer.Transfer(data.m_IslandSolverJointCostScale, "m_IslandSolverJointCostScale");
        transfer.Transfer(data.m_IslandSolverBodiesPerJob, "m_IslandSolverBodiesPerJob");
        transfer.Transfer(data.m_IslandSolverContactsPerJob, "m_IslandSolverContactsPerJob");
    }
};

// The project-wide 2D physics configuration (manager slot 14): checked and clamped on load, its
// tolerances and job options copied into the solver globals, and the layer collision matrix.
class Physics2DSettings : public GlobalGameManager
{
public:
    static constexpr int32_t kClassVersion = 4;
    static constexpr int32_t kLayerCount = 32;

    Physics2DSettings(MemLabelId label, ObjectCreationMode mode);
    ~Physics2DSettings() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    DECLARE_OBJECT_TRANSFER()

    void ApplyToSolverGlobals() const;
    // True when the two layers do not collide; out-of-range layers log an error and answer false.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void SetAutoSyncTransforms(bool value) { m_AutoSyncTransforms = value; }

    // The registered class initialisation: field renames of older data, then the manager.
    static void InitializeClass();
    static void CleanupClass();

    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    Vector2f m_Gravity;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_DefaultContactOffset;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_QueriesHitTriggers;
    bool m_QueriesStartInColliders;
    bool m_CallbacksOnDisable;
    bool m_ReuseCollisionCallbacks;
    bool m_AutoSyncTransforms;
    bool m_AutoSimulation;
    PhysicsJobOptions2D m_JobOptions;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;

private:
    // Older data may hold fewer entries: the missing layers collide with everything.
    void CompleteLayerMatrix();
};

// The settings in slot 14, or null when none is loaded.
Physics2DSettings* GetPhysics2DSettingsPtr();
Physics2DSettings& GetPhysics2DSettings();

// The defaults of the job options record.
PhysicsJobOptions2D DefaultPhysicsJobOptions2D();
