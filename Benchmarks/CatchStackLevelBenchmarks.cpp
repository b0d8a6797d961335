// The busiest level in a frame: the catch-and-stack level script with sixty falling bodies, each
// with its drag and landing scripts, against the same frame with the game scripts switched off and
// against the 2D physics step alone.
#include <benchmark/benchmark.h>
#include <vector>
#include "Benchmarks/Support/GameBenchmarkScene.h"
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/DragToTarget.h"
#include "Game/DropAndLand.h"
#include "Game/GameImage.h"
#include "Game/LvlCatchStack.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
constexpr int kBodyCount = 60;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Scene
{
    Game_LvlCatchStack* level = nullptr;
    std::vector<MonoBehaviour*> scripts; // the level's and the bodies'
    std::vector<Game_DropAndLand*> landing;
};
Scene s_Scene;
const char* s_Failure = "scene start-up";

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

bool Fail(const char* step)
{
    s_Failure = step;
    SetPrintHook(nullptr);
    return false;
}

void Keep(ScriptingObjectPtr script)
{
    s_Scene.scripts.push_back(static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(script)));
}

void StartEngine()
{
    // The boxes fall onto the stack; the level's spawn timer reads the frame time.
    StartBenchmarkGameFrame(true);
    MakeBenchmarkMainCamera();
}

bool AddBodies()
{
    for (int i = 0; i < kBodyCount; ++i)
    {
        GameObject& body = CreateGameObject("Falling", "Transform", nullptr);
        body.QueryComponent<Transform>()->SetPosition(Vector3f(float(i % 10) * 3.0f, float(i / 10) * 3.0f, 0.0f));
        AddComponent(body, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        AddComponent(body, &TypeRecords::Rigidbody2D, nullptr, nullptr);
        ScriptingObjectPtr drag = AddBenchmarkScript(body, VO2ROD_CLASS(Game_DragToTarget));
        ScriptingObjectPtr land = AddBenchmarkScript(body, VO2ROD_CLASS(Game_DropAndLand));
        if (drag == nullptr || land == nullptr)
            return false;
        Keep(drag);
        Keep(land);
        s_Scene.landing.push_back(reinterpret_cast<Game_DropAndLand*>(land));
    }
    return true;
}

void ScriptedFrame()
{
    PhysicsManager2D& physics = *GetPhysicsManager2D();
    physics.Simulate(physics.GetDefaultPhysicsScene(), kFrameSeconds);
    GetFixedBehaviourManager().Update();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE};

bool EnsureScene()
{
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        if (const char* step = StartManagedBenchmarkRuntime({VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE}))
            return Fail(step);
        SetPrintHook(&DropOutput);
        StartEngine();
        GameObject& levelObject = CreateGameObject("Level", "Transform", nullptr);
        ScriptingObjectPtr level = AddBenchmarkScript(levelObject, VO2ROD_CLASS(Game_LvlCatchStack));
        if (level == nullptr)
            return Fail("level script");
        Keep(level);
        s_Scene.level = reinterpret_cast<Game_LvlCatchStack*>(level);
        // Its timer runs every frame; a spawn would grow the scene from one run to the next.
        s_Scene.level->spawnInterval = 1.0e9f;
        if (!AddBodies())
            return Fail("body scripts");
        // The first frame runs every start step; then each body falls toward a floor it never reaches.
        ScriptedFrame();
        for (Game_DropAndLand* body : s_Scene.landing)
        {
            body->falling = true;
            body->floorY = -1.0e9f;
        }
        SetPrintHook(nullptr);
        return true;
    }();
    return ready;
}

void SetScriptsEnabled(bool enabled)
{
    for (MonoBehaviour* script : s_Scene.scripts)
        script->SetEnabled(enabled);
}

// Argument 1: the level's and the bodies' scripts run; 0: the same frame with them switched off.
void BM_CatchStackFrame(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    SetScriptsEnabled(state.range(0) != 0);
    const float timer = s_Scene.level->spawnTimer;
    for (auto _ : state)
        ScriptedFrame();
    SetScriptsEnabled(true);
    if (state.range(0) != 0 && s_Scene.level->spawnTimer == timer)
        return state.SkipWithError("the level's timer did not run");
    for (Game_DropAndLand* body : s_Scene.landing)
        if (!body->falling)
            return state.SkipWithError("a body stopped falling");
    state.SetItemsProcessed(state.iterations() * kBodyCount);
}
BENCHMARK(BM_CatchStackFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The 2D physics step alone over the same bodies.
void BM_CatchStackPhysicsStepAlone(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    PhysicsManager2D& physics = *GetPhysicsManager2D();
    for (auto _ : state)
        physics.Simulate(physics.GetDefaultPhysicsScene(), kFrameSeconds);
    state.SetItemsProcessed(state.iterations() * kBodyCount);
}
BENCHMARK(BM_CatchStackPhysicsStepAlone)->Unit(benchmark::kMicrosecond);
} // namespace
