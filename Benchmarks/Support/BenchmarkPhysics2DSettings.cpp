/*
 * Makes the 2D physics settings from reset solver globals and reset fields. Gravity is zeroed
 * after ResetFields so that the reset cannot put it back, and before the settings go into their
 * slot, where others find them.
 */
#include "Benchmarks/Support/BenchmarkPhysics2DSettings.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"

Physics2DSettings* MakeBenchmarkPhysics2DSettings(bool gravity)
{
    p2ResetGlobals();
    auto* settings = static_cast<Physics2DSettings*>(
        Produce(&TypeRecords::Physics2DSettings, &TypeRecords::Physics2DSettings, 0, kMemManager, kCreateObjectDefault));
    settings->ResetFields();
    if (!gravity)
        settings->m_Gravity = Vector2f(0.0f, 0.0f);
    SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, settings);
    return settings;
}
