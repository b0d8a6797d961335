// A frame of 60 dragged pieces (2D bodies with their drag and landing scripts) against the same
// scene with the game scripts switched off, which gives the scripts' share of the frame; and a piece's
// call wired by name (a scene event's persistent listener, and the road to the main script) against
// a direct call of the same operation.
#include <benchmark/benchmark.h>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/DragToTarget.h"
#include "Game/DropAndLand.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/TweenMoveOnCall.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "VuruzEngine/CoreModule/ListenerArguments.h"
#include "VuruzEngine/CoreModule/PersistentListener.h"
#include "VuruzEngine/CoreModule/PersistentListenerGroup.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

#define PIECE_BENCH_IMAGE "PieceBench.dll"

// A level script with one operation the benchmark calls both ways.
struct PieceBench_Level
{
    Game_LevelSceneController base;
    int64_t count;
};
VO2ROD_DECLARE_CLASS(PieceBench_Level);

namespace
{
void Level_Count(PieceBench_Level* self)
{
    ++self->count;
}
} // namespace

VO2ROD_CLASS_BEGIN(PieceBench_Level, PIECE_BENCH_IMAGE, "Bench", "Level", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(count, "System.Int64", kFieldAttrPublic);
    VO2ROD_METHOD("Count", Level_Count, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
constexpr int kPieceCount = 60;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Scene
{
    std::vector<MonoBehaviour*> scripts;
    std::vector<Game_DropAndLand*> pieces;
    Game_TweenMoveOnCall* mover = nullptr;
    PieceBench_Level* level = nullptr;
    VuruzEngine_Events_VuruzEvent* wired = nullptr;
    const char* failure = nullptr;
};
Scene s_Scene;

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

void Frame()
{
    PhysicsManager2D& physics = *GetPhysicsManager2D();
    physics.Simulate(physics.GetDefaultPhysicsScene(), kFrameSeconds);
    GetFixedBehaviourManager().Update();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
}

bool EnsureScene()
{
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        if (const char* step = StartManagedBenchmarkRuntime({VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE, PIECE_BENCH_IMAGE}))
        {
            s_Scene.failure = step;
            return false;
        }
        SetPrintHook(&DropOutput);
        SetIsPlaying(true);
        FinalizeEngineMessages();
        p2ResetGlobals();
        auto* settings = static_cast<Physics2DSettings*>(Produce(&TypeRecords::Physics2DSettings,
                                                                 &TypeRecords::Physics2DSettings, 0, kMemManager,
                                                                 kCreateObjectDefault));
        settings->ResetFields();
        settings->m_Gravity = Vector2f(0.0f, 0.0f);
        SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, settings);
        Physics2DModuleLoad();
        Physics2DSettings::InitializeClass();

        GameObject& levelObject = CreateGameObject("Level", "Transform", nullptr);
        s_Scene.level = reinterpret_cast<PieceBench_Level*>(AddBenchmarkScript(levelObject, VO2ROD_CLASS(PieceBench_Level)));
        s_Scene.mover =
            reinterpret_cast<Game_TweenMoveOnCall*>(AddBenchmarkScript(levelObject, VO2ROD_CLASS(Game_TweenMoveOnCall)));
        if (s_Scene.level == nullptr || s_Scene.mover == nullptr)
            return false;
        for (int i = 0; i < kPieceCount; ++i)
        {
            GameObject& piece = CreateGameObject("Piece", "Transform", nullptr);
            piece.QueryComponent<Transform>()->SetPosition(Vector3f(float(i % 10) * 3.0f, float(i / 10) * 3.0f, 0.0f));
            AddComponent(piece, &TypeRecords::BoxCollider2D, nullptr, nullptr);
            AddComponent(piece, &TypeRecords::Rigidbody2D, nullptr, nullptr);
            // Each body drifts, as a piece let go does, so the step has work and moves transforms.
            piece.QueryComponent<Rigidbody2D>()->SetVelocity(Vector2f(0.0f, -0.1f));
            ScriptingObjectPtr drag = AddBenchmarkScript(piece, VO2ROD_CLASS(Game_DragToTarget));
            ScriptingObjectPtr land = AddBenchmarkScript(piece, VO2ROD_CLASS(Game_DropAndLand));
            if (drag == nullptr || land == nullptr)
                return false;
            s_Scene.scripts.push_back(static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(drag)));
            s_Scene.scripts.push_back(static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(land)));
            s_Scene.pieces.push_back(reinterpret_cast<Game_DropAndLand*>(land));
        }
        // The first frame runs every start step; then every piece falls toward a floor it never
        // reaches, so each frame checks its height.
        Frame();
        for (Game_DropAndLand* piece : s_Scene.pieces)
        {
            piece->falling = true;
            piece->floorY = -1.0e9f;
        }

        s_Scene.wired = VuruzEvent_New();
        VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
        listener->m_Target = reinterpret_cast<VuruzEngine_Object*>(s_Scene.mover);
        listener->m_MethodName = scripting_string_new("Request");
        listener->m_Mode = kListenerModeVoid;
        List_Add(s_Scene.wired->base.m_PersistentCalls->m_Listeners, listener);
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

// Argument 1: the pieces' scripts run; 0: the same scene with them switched off.
void BM_PieceFrame(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Scene.failure != nullptr ? s_Scene.failure : "scene set-up");
    SetScriptsEnabled(state.range(0) != 0);
    for (auto _ : state)
        Frame();
    SetScriptsEnabled(true);
    for (Game_DropAndLand* piece : s_Scene.pieces)
        if (!piece->falling)
            return state.SkipWithError("a piece stopped falling");
}
BENCHMARK(BM_PieceFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_WiredEventCallByName(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scene set-up");
    s_Scene.mover->pending = false;
    for (auto _ : state)
        VuruzEvent_Invoke(s_Scene.wired);
    if (!s_Scene.mover->pending)
        state.SkipWithError("the wired call did not arrive");
}
BENCHMARK(BM_WiredEventCallByName);

void BM_WiredOperationDirect(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scene set-up");
    Game_TweenMoveOnCall* mover = s_Scene.mover;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(mover);
        TweenMoveOnCall_Request(mover);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WiredOperationDirect);

void BM_MainScriptCallByName(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scene set-up");
    s_Scene.level->count = 0;
    for (auto _ : state)
        LevelMainScript_Call(&s_Scene.level->base, "Count");
    if (s_Scene.level->count != int64_t(state.iterations()))
        state.SkipWithError("the main script missed calls");
}
BENCHMARK(BM_MainScriptCallByName);

void BM_MainScriptCallDirect(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scene set-up");
    PieceBench_Level* level = s_Scene.level;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(level);
        Level_Count(level);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MainScriptCallDirect);
} // namespace

BENCHMARK_MAIN();
