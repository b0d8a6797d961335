#include "Tools/DataTool/Physics2D/Physics2DSettingsWriter.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"

namespace
{
// The settings record under a chosen version and with the older field names where asked.
struct StoredPhysics2DSettings
{
    Physics2DSettings* settings;
    int version;
    bool oldNames;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Physics2DSettings& s = *settings;
        transfer.SetVersion(version);
        transfer.Transfer(s.m_Gravity, "m_Gravity", kTransferUsingFlowMappingStyle);
        transfer.Transfer(s.m_DefaultMaterial, "m_DefaultMaterial");
        transfer.Transfer(s.m_VelocityIterations, "m_VelocityIterations");
        transfer.Transfer(s.m_PositionIterations, "m_PositionIterations");
        transfer.Transfer(s.m_VelocityThreshold, "m_VelocityThreshold");
        transfer.Transfer(s.m_MaxLinearCorrection, "m_MaxLinearCorrection");
        transfer.Transfer(s.m_MaxAngularCorrection, "m_MaxAngularCorrection");
        transfer.Transfer(s.m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
        transfer.Transfer(s.m_MaxRotationSpeed, "m_MaxRotationSpeed");
        transfer.Transfer(s.m_BaumgarteScale, "m_BaumgarteScale");
        transfer.Transfer(s.m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
        transfer.Transfer(s.m_TimeToSleep, "m_TimeToSleep");
        transfer.Transfer(s.m_LinearSleepTolerance, "m_LinearSleepTolerance");
        transfer.Transfer(s.m_AngularSleepTolerance, "m_AngularSleepTolerance");
        transfer.Transfer(s.m_DefaultContactOffset, oldNames ? "m_MinPenetrationForPenalty" : "m_DefaultContactOffset");
        transfer.Transfer(s.m_JobOptions, "m_JobOptions", 0x800000);
        transfer.Align();
        transfer.Transfer(s.m_AutoSimulation, "m_AutoSimulation");
        transfer.Transfer(s.m_QueriesHitTriggers, oldNames ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
        transfer.Transfer(s.m_QueriesStartInColliders,
                          oldNames ? "m_RaycastsStartInColliders" : "m_QueriesStartInColliders");
        transfer.Transfer(s.m_CallbacksOnDisable, "m_CallbacksOnDisable");
        transfer.Transfer(s.m_ReuseCollisionCallbacks, "m_ReuseCollisionCallbacks");
        if (version >= 4)
            transfer.Transfer(s.m_AutoSyncTransforms, "m_AutoSyncTransforms");
        transfer.Align();
        transfer.Transfer(s.m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 0x1);
        transfer.Align();
    }
};
} // namespace

ObjectBody MakePhysics2DSettingsBody(Physics2DSettings& settings, int version, bool oldNames)
{
    if (version >= 4 && !oldNames)
        return MakeObjectBody(static_cast<Object&>(settings));
    StoredPhysics2DSettings stored{&settings, version, oldNames};
    return MakeObjectBody(stored, TypeRecords::Physics2DSettings.GetName());
}

bool AddPhysics2DSettings(SerializedFileWriter& writer, Physics2DSettings& settings, int version, std::string* error)
{
    if (version != 3 && version != 4)
    {
        if (error != nullptr)
            *error = "the 2D physics settings have versions 3 and 4 only";
        return false;
    }
    return writer.AddObject(ManagerContext::kPhysics2DSettings + 1, TypeRecords::Physics2DSettings.GetPersistentTypeID(),
                            MakePhysics2DSettingsBody(settings, version), error);
}
