// The managed 2D ray cast (default scene, legacy filter, wrapper calls, hit copies) against the engine's
// query called directly with the same filter, on the same scene of box colliders.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <limits>
#include <vector>
#include "Modules/Physics2D/ContactFilter.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/PhysicsScripting2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/Physics2DModule/Physics2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
// Times two routes to one ray query over a row of 64 box colliders that both benchmarks share.
// EnsureScene builds the row on first use, after the scripting runtime, the settings object and
// the physics module are up, and caches whether that worked. Each benchmark asks it first and
// skips with an error on failure. Both then cast from the same origin, with the benchmark argument
// choosing the direction, so the difference between their times is the cost of the managed route.
constexpr int kBoxes = 64;

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

// The runtime with the managed 2D module, and a row of boxes along +x; once per program.
bool EnsureScene()
{
    // The initializer runs once and its result is kept, so a failed start-up is not tried again
    // and both benchmarks skip.
    static const bool ready = []
    {
        // The hook covers the start-up only; it is cleared before the initializer returns, on the
        // failure path too.
        SetPrintHook(&DropOutput);
        InstallInternalCallTable();
        // The manager is created only if the scripting runtime came up, because && stops at the
        // first false.
        bool made = EnsureScriptingTestRuntime() &&
                    CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_PHYSICS2D_MODULE_IMAGE},
                                          {0, 2, 2}) != nullptr;
        if (made)
        {
            p2ResetGlobals();
            Physics2DSettings* settings = static_cast<Physics2DSettings*>(Produce(&TypeRecords::Physics2DSettings,
                                                                                  &TypeRecords::Physics2DSettings, 0,
                                                                                  kMemManager, kCreateObjectDefault));
            settings->ResetFields();
            // The settings object is reset and registered before the module loads and the settings
            // class initialises.
            SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, settings);
            Physics2DModuleLoad();
            Physics2DSettings::InitializeClass();
            for (int i = 0; i < kBoxes; ++i)
            {
                GameObject& gameObject = CreateGameObject("Box", "Transform", nullptr);
                // Centres run from x = 3 for box 0 to x = 3 + 3 * 63 = 192 for the last, so a ray
                // origin at x = 0 lies left of all of them.
                gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(3.0f + 3.0f * i, 0.0f, 0.0f));
                AddComponent(gameObject, &TypeRecords::BoxCollider2D, nullptr, nullptr);
            }
        }
        SetPrintHook(nullptr);
        return made;
    }();
    return ready;
}

void BM_Physics2DRaycastManaged(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    const VuruzEngine_Vector2 origin{0.0f, 0.25f};
    // Argument 1: pointing away from the row, so the query itself costs least and the overhead shows.
    const VuruzEngine_Vector2 direction{state.range(0) == 0 ? 1.0f : -1.0f, 0.0f};
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics2D_Raycast(origin, direction));
}
BENCHMARK(BM_Physics2DRaycastManaged)->Arg(0)->Arg(1);

void BM_Physics2DRaycastEngineDirect(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    const int32_t handle = GetPhysicsManager2D()->GetDefaultPhysicsSceneHandle();
    // What the managed side sends for the short form.
    ContactFilter filter{};
    filter.m_UseLayerMask = true;
    filter.m_UseDepth = true;
    // Every layer bit is set except bit 2.
    filter.m_LayerMask = ~(1 << 2);
    // lowest() is the most negative finite float, whereas min() would be the smallest positive
    // normal one and cut off depths at or below zero.
    filter.m_MinDepth = std::numeric_limits<float>::lowest();
    filter.m_MaxDepth = std::numeric_limits<float>::max();
    const Vector2f origin(0.0f, 0.25f);
    const Vector2f direction(state.range(0) == 0 ? 1.0f : -1.0f, 0.0f);
    const float distance = std::numeric_limits<float>::infinity();
    for (auto _ : state)
        benchmark::DoNotOptimize(PhysicsQuery2D::Raycast(handle, origin, direction, distance, filter));
}
BENCHMARK(BM_Physics2DRaycastEngineDirect)->Arg(0)->Arg(1);
} // namespace
