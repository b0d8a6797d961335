#include "Tools/DataTool/Physics/PhysicsManagerWriter.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsManagerStoredTypes.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"

namespace
{
struct StoredPhysicsManager
{
    PhysicsManager* manager;
    int version;
    bool enablePCM;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        PhysicsManager::Settings& s = manager->GetSettings();
        transfer.SetVersion(version);
        transfer.Transfer(s.m_Gravity, "m_Gravity");
        int32_t material = manager->GetDefaultMaterialInstanceID();
        StoredPhysicMaterialReference reference{&material};
        transfer.Transfer(reference, "m_DefaultMaterial");
        transfer.Transfer(s.m_BounceThreshold, "m_BounceThreshold");
        transfer.Transfer(s.m_SleepThreshold, "m_SleepThreshold");
        transfer.Transfer(s.m_DefaultContactOffset, "m_DefaultContactOffset");
        transfer.Transfer(s.m_DefaultSolverIterations, "m_DefaultSolverIterations");
        transfer.Transfer(s.m_DefaultSolverVelocityIterations, "m_DefaultSolverVelocityIterations");
        transfer.Transfer(s.m_QueriesHitBackfaces, "m_QueriesHitBackfaces");
        transfer.Transfer(s.m_QueriesHitTriggers, version <= 1 ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
        transfer.Transfer(s.m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
        transfer.Align();
        transfer.Transfer(s.m_ClothInterCollisionDistance, "m_ClothInterCollisionDistance");
        transfer.Transfer(s.m_ClothInterCollisionStiffness, "m_ClothInterCollisionStiffness");
        if (version <= 3)
        {
            bool pcm = enablePCM;
            transfer.Transfer(pcm, "m_EnablePCM");
        }
        else
            transfer.Transfer(s.m_ContactsGeneration, "m_ContactsGeneration");
        transfer.Align();
        dynamic_array<uint32_t> rows(kMemTempAlloc);
        rows.assign(manager->GetLayerCollisionMatrix(), manager->GetLayerCollisionMatrix() + PhysicsManager::kLayerCount);
        transfer.Transfer(rows, "m_LayerCollisionMatrix", 0x1);
        transfer.Align();
        transfer.Transfer(s.m_AutoSimulation, "m_AutoSimulation");
        if (version >= 8)
            transfer.Transfer(s.m_AutoSyncTransforms, "m_AutoSyncTransforms");
        transfer.Transfer(s.m_ReuseCollisionCallbacks, "m_ReuseCollisionCallbacks");
        transfer.Transfer(s.m_ClothInterCollisionSettingsToggle, "m_ClothInterCollisionSettingsToggle", 0x800000);
        transfer.Align();
        transfer.Transfer(s.m_ContactPairsMode, "m_ContactPairsMode");
        transfer.Transfer(s.m_BroadphaseType, "m_BroadphaseType");
        StoredWorldBounds bounds{s.m_WorldBoundsCenter, s.m_WorldBoundsExtent};
        transfer.Transfer(bounds, "m_WorldBounds");
        transfer.Transfer(s.m_WorldSubdivisions, "m_WorldSubdivisions");
        transfer.Transfer(s.m_FrictionType, "m_FrictionType");
        transfer.Transfer(s.m_EnableEnhancedDeterminism, "m_EnableEnhancedDeterminism");
        transfer.Transfer(s.m_EnableUnifiedHeightmaps, "m_EnableUnifiedHeightmaps");
    }
};
} // namespace

ObjectBody MakePhysicsManagerBody(PhysicsManager& manager, int version, bool enablePCM)
{
    if (version >= PhysicsManager::kClassVersion)
        return MakeObjectBody(static_cast<Object&>(manager));
    StoredPhysicsManager stored{&manager, version, enablePCM};
    return MakeObjectBody(stored, TypeRecords::PhysicsManager.GetName());
}

bool AddPhysicsManager(SerializedFileWriter& writer, PhysicsManager& manager, int version, std::string* error)
{
    if (version != 1 && version != 3 && version != 7 && version != 8 && version != PhysicsManager::kClassVersion)
    {
        if (error != nullptr)
            *error = "the physics settings have versions 1, 3, 7, 8 and 10 only";
        return false;
    }
    return writer.AddObject(ManagerContext::kPhysicsManager + 1, TypeRecords::PhysicsManager.GetPersistentTypeID(),
                            MakePhysicsManagerBody(manager, version), error);
}
