// Level piece scripts in a frame, and their calls wired by name.
// Frames: 60 let-go pieces (2D bodies with their drag and landing scripts) against the same scene with
// the game scripts switched off; and 60 pieces dragged under the finger, each with its drag script and
// two timer scripts (the drag step as the mouse messages run it, then the update pass), against the
// same frame without game scripts (the transforms moved to the pointer's world point natively).
// Calls: a scene event's persistent listener found by method name, a run-time listener, and a piece's
// by-name report to its level's main script, each against a direct call of the same operation.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "Benchmarks/Support/GameBenchmarkScene.h"
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/DragToTarget.h"
#include "Game/DropAndLand.h"
#include "Game/DwellZone.h"
#include "Game/GameImage.h"
#include "Game/HoldChargeButton.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/TweenMoveOnCall.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TouchTable.h"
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

// The level's main script: the operations the benchmark calls both ways.
struct PieceBench_Level
{
    Game_LevelSceneController base;
};
VO2ROD_DECLARE_CLASS(PieceBench_Level);

namespace
{
int64_t s_Reports = 0;
__attribute__((noinline)) void Level_Report(PieceBench_Level*)
{
    ++s_Reports;
    benchmark::ClobberMemory();
}
void Level_Start(PieceBench_Level*) {}
} // namespace

VO2ROD_CLASS_BEGIN(PieceBench_Level, PIECE_BENCH_IMAGE, "Bench", "Level", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Start", Level_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ZoneDone", Level_Report, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
constexpr int kPieceCount = 60;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct DraggedPiece
{
    GameObject* object;
    Game_DragToTarget* drag;
    Game_HoldChargeButton* hold;
};
struct Scene
{
    Camera* camera = nullptr;
    // The let-go pieces, their two scripts each.
    std::vector<GameObject*> falling;
    std::vector<MonoBehaviour*> fallingScripts;
    std::vector<Game_DropAndLand*> landing;
    // The dragged pieces and their plain stand-ins.
    std::vector<DraggedPiece> dragged;
    std::vector<GameObject*> plain;
    Game_LevelSceneController* level = nullptr;
    Game_TweenMoveOnCall* mover = nullptr;
    VuruzEngine_Events_VuruzEvent* persistent = nullptr; // the mover's Request, by name
    VuruzEngine_Events_VuruzEvent* runtime = nullptr;    // the level's report, a listener found at start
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

template <typename T>
T* Script(GameObject& gameObject, ScriptingClassPtr klass)
{
    return reinterpret_cast<T*>(AddBenchmarkScript(gameObject, klass));
}

void PhysicsFrame()
{
    PhysicsManager2D& physics = *GetPhysicsManager2D();
    physics.Simulate(physics.GetDefaultPhysicsScene(), kFrameSeconds);
    GetFixedBehaviourManager().Update();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
}

void HoldFinger(int32_t phase, const Vector3f& world)
{
    PressBenchmarkFinger(phase, s_Scene.camera->WorldToScreenPoint(world));
}

void StartEngine()
{
    StartBenchmarkGameFrame();
    s_Scene.camera = MakeBenchmarkMainCamera();
    HoldFinger(kTouchBegan, Vector3f(1.0f, 2.0f, 0.0f));
}

bool AddFallingPieces()
{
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
        s_Scene.falling.push_back(&piece);
        s_Scene.fallingScripts.push_back(static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(drag)));
        s_Scene.fallingScripts.push_back(static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(land)));
        s_Scene.landing.push_back(reinterpret_cast<Game_DropAndLand*>(land));
    }
    return true;
}

bool AddDraggedPieces()
{
    for (int i = 0; i < kPieceCount; ++i)
    {
        GameObject& object = CreateGameObject("Dragged", "Transform", nullptr);
        DraggedPiece piece{&object, Script<Game_DragToTarget>(object, VO2ROD_CLASS(Game_DragToTarget)),
                           Script<Game_HoldChargeButton>(object, VO2ROD_CLASS(Game_HoldChargeButton))};
        auto* zone = Script<Game_DwellZone>(object, VO2ROD_CLASS(Game_DwellZone));
        if (piece.drag == nullptr || piece.hold == nullptr || zone == nullptr)
            return false;
        piece.drag->dragEnabled = true;
        piece.hold->holding = true;
        zone->counting = true;
        zone->dwellTime = 1.0e9f;
        s_Scene.dragged.push_back(piece);
        s_Scene.plain.push_back(&CreateGameObject("Plain", "Transform", nullptr));
    }
    return true;
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE, PIECE_BENCH_IMAGE};

bool EnsureScene()
{
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        if (const char* step = StartManagedBenchmarkRuntime({VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE, PIECE_BENCH_IMAGE}))
            return Fail(step);
        // The shared start-up restores the print hook; the scene's set-up stays quiet too.
        SetPrintHook(&DropOutput);
        StartEngine();
        GameObject& levelObject = CreateGameObject("Level", "Transform", nullptr);
        s_Scene.level = Script<Game_LevelSceneController>(levelObject, VO2ROD_CLASS(PieceBench_Level));
        s_Scene.mover = Script<Game_TweenMoveOnCall>(levelObject, VO2ROD_CLASS(Game_TweenMoveOnCall));
        if (s_Scene.level == nullptr || s_Scene.mover == nullptr)
            return Fail("level scripts");
        if (!AddFallingPieces() || !AddDraggedPieces())
            return Fail("piece scripts");
        // The first frame runs every start step. Then every let-go piece falls toward a floor it never
        // reaches, so each frame checks its height, and each dragged piece is pressed.
        PhysicsFrame();
        for (Game_DropAndLand* piece : s_Scene.landing)
        {
            piece->falling = true;
            piece->floorY = -1.0e9f;
        }
        for (const DraggedPiece& piece : s_Scene.dragged)
            DragToTarget_OnPress(piece.drag);
        // The finger moves on by (2, 2) once: every dragged piece follows it there.
        HoldFinger(kTouchMoved, Vector3f(3.0f, 4.0f, 0.0f));

        s_Scene.persistent = VuruzEvent_New();
        VuruzEngine_Events_PersistentListener* listener = PersistentListener_New();
        listener->m_Target = reinterpret_cast<VuruzEngine_Object*>(s_Scene.mover);
        listener->m_MethodName = scripting_string_new("Request");
        listener->m_Mode = kListenerModeVoid;
        List_Add(s_Scene.persistent->base.m_PersistentCalls->m_Listeners, listener);
        s_Scene.runtime = VuruzEvent_New();
        ListenTo(s_Scene.runtime, reinterpret_cast<ScriptingObject*>(s_Scene.level), "ZoneDone");
        SetPrintHook(nullptr);
        return true;
    }();
    return ready;
}

void SetActive(const std::vector<GameObject*>& objects, bool active)
{
    for (GameObject* object : objects)
        object->SetActive(active);
}

// Only one of the two piece scenes takes part in a frame.
void ShowFalling()
{
    SetActive(s_Scene.plain, false);
    for (const DraggedPiece& piece : s_Scene.dragged)
        piece.object->SetActive(false);
    SetActive(s_Scene.falling, true);
}

void ShowDragged(bool scripted)
{
    SetActive(s_Scene.falling, false);
    for (size_t i = 0; i < s_Scene.dragged.size(); ++i)
    {
        s_Scene.dragged[i].object->SetActive(scripted);
        s_Scene.plain[i]->SetActive(!scripted);
    }
}

void SetFallingScriptsEnabled(bool enabled)
{
    for (MonoBehaviour* script : s_Scene.fallingScripts)
        script->SetEnabled(enabled);
}

// Argument 1: the let-go pieces' scripts run; 0: the same scene with them switched off.
void BM_LetGoPiecesFrame(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    ShowFalling();
    SetFallingScriptsEnabled(state.range(0) != 0);
    for (auto _ : state)
        PhysicsFrame();
    SetFallingScriptsEnabled(true);
    for (Game_DropAndLand* piece : s_Scene.landing)
        if (!piece->falling)
            return state.SkipWithError("a piece stopped falling");
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(BM_LetGoPiecesFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_DraggedPiecesFrameWithScripts(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    ShowDragged(true);
    const float held = s_Scene.dragged[0].hold->heldTime;
    for (auto _ : state)
    {
        for (const DraggedPiece& piece : s_Scene.dragged)
            DragToTarget_OnDrag(piece.drag);
        GetBehaviourManager().Update();
    }
    const Vector3f at = s_Scene.dragged[0].object->QueryComponent<Transform>()->GetPosition();
    if (s_Scene.dragged[0].hold->heldTime == held || std::fabs(at.x - 2.0f) > 1e-4f || std::fabs(at.y - 2.0f) > 1e-4f)
        state.SkipWithError("the pieces did not follow the finger or their timers did not run");
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(BM_DraggedPiecesFrameWithScripts)->Unit(benchmark::kMicrosecond);

// The same frame without game scripts: the pointer's world point once, each transform moved to it.
void BM_DraggedPiecesFrameWithoutScripts(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    ShowDragged(false);
    for (auto _ : state)
    {
        TouchData touch;
        GetTouchTable().GetTouch(0, touch);
        Vector3f world = s_Scene.camera->ScreenToWorldPoint(Vector3f(touch.positionX, touch.positionY, 10.0f));
        world.z = 0.0f;
        for (GameObject* plain : s_Scene.plain)
            plain->QueryComponent<Transform>()->SetPosition(world);
        GetBehaviourManager().Update();
    }
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(BM_DraggedPiecesFrameWithoutScripts)->Unit(benchmark::kMicrosecond);

// A scene event's persistent listener, its method found by name.
void BM_PersistentListenerCallByName(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    s_Scene.mover->pending = false;
    for (auto _ : state)
        VuruzEvent_Invoke(s_Scene.persistent);
    if (!s_Scene.mover->pending)
        state.SkipWithError("the wired call did not arrive");
}
BENCHMARK(BM_PersistentListenerCallByName);

void BM_PersistentListenerOperationDirect(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    Game_TweenMoveOnCall* mover = s_Scene.mover;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(mover);
        TweenMoveOnCall_Request(mover);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PersistentListenerOperationDirect);

// A piece's report to its main script by operation name.
void BM_MainScriptCallByName(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    s_Reports = 0;
    for (auto _ : state)
        LevelMainScript_Call(s_Scene.level, "ZoneDone");
    if (s_Reports != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a report went missing");
}
BENCHMARK(BM_MainScriptCallByName);

// The scene-wired form of the report: an event whose listener was found by name at start.
void BM_RuntimeListenerCall(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    s_Reports = 0;
    for (auto _ : state)
        VuruzEvent_Invoke(s_Scene.runtime);
    if (s_Reports != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a report went missing");
}
BENCHMARK(BM_RuntimeListenerCall);

void BM_MainScriptCallDirect(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    auto* level = reinterpret_cast<PieceBench_Level*>(s_Scene.level);
    void (*volatile call)(PieceBench_Level*) = &Level_Report;
    s_Reports = 0;
    for (auto _ : state)
        call(level);
    if (s_Reports != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a report went missing");
}
BENCHMARK(BM_MainScriptCallDirect);
} // namespace
