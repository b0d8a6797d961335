// Writes the seed corpus of Physics2DSettingsFuzzer into the folder given: the data tool's stored
// settings with their reset values and with changed values and layer collisions, in version 4 and
// in version 3 with the current and the older field names.
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/Physics2D/Physics2DSettingsWriter.h"

bool WriteSeeds(SeedCorpus& corpus)
{
    StartFuzzTypeSystem();
    Physics2DSettings* settings =
        static_cast<Physics2DSettings*>(ProduceResetObject(Physics2DSettings::GetStaticType(), kMemManager));
    if (settings == nullptr)
        return false;
    corpus.Add("reset", MakePhysics2DSettingsBody(*settings, 4).bytes);
    settings->m_Gravity = Vector2f(1.5f, -20.0f);
    settings->m_VelocityIterations = 3;
    settings->m_QueriesHitTriggers = false;
    settings->SetAutoSyncTransforms(true);
    // Layers 1 and 3 ignore each other.
    if (settings->m_LayerCollisionMatrix.size() > 3)
    {
        settings->m_LayerCollisionMatrix[1] &= ~(1u << 3);
        settings->m_LayerCollisionMatrix[3] &= ~(1u << 1);
    }
    corpus.Add("changed", MakePhysics2DSettingsBody(*settings, 4).bytes);
    corpus.Add("version3", MakePhysics2DSettingsBody(*settings, 3).bytes);
    corpus.Add("version3-old-names", MakePhysics2DSettingsBody(*settings, 3, true).bytes);
    DeleteObject(settings);
    return true;
}
