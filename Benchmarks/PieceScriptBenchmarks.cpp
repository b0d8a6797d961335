// A frame of 60 pieces dragged under the finger, each with its drag script and two timer scripts
// (the drag step as the mouse messages run it, then the update pass), against the same frame without
// game scripts: the 60 transforms moved to the pointer's world point natively and an empty update
// pass. And a piece's by-name report to its level's main script, and the scene-wired form of it,
// against a direct call of the same operation.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/DragToTarget.h"
#include "Game/DwellZone.h"
#include "Game/GameImage.h"
#include "Game/HoldChargeButton.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/TouchSounds.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/IsPlaying.h"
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
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// The class definition and the start-up list in EnsureScene both use this name, so the runtime is
// asked to load the very image that the bench class belongs to.
#define BENCH_IMAGE "PieceScriptBench.dll"

namespace
{
constexpr int kPieceCount = 60;
constexpr uint16_t kMainCameraTag = 5;
// The code here uses only the address, never the value: both HoldFinger events carry it as
// deviceTouch, so the press and the later move name the same touch.
const int s_Finger = 0;

// The level's main script: one operation the pieces report to.
struct PieceBench_Level
{
    // The controller part comes first, so one pointer can be cast between
    // Game_LevelSceneController and PieceBench_Level, as EnsureScene and BM_DirectMemberCall do.
    // Fields put before it would break those casts.
    Game_LevelSceneController base;
};
int64_t s_Reports = 0;
// Noinline and the memory clobber keep each report a real call with a real store to s_Reports, so
// the three call benchmarks pay the same cost at their far end.
__attribute__((noinline)) void Level_ZoneDone(PieceBench_Level*)
{
    ++s_Reports;
    benchmark::ClobberMemory();
}
void Level_Start(PieceBench_Level*) {}
} // namespace

VO2ROD_DECLARE_CLASS(PieceBench_Level);
VO2ROD_CLASS_BEGIN(PieceBench_Level, BENCH_IMAGE, "Bench", "Level", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
VO2ROD_METHOD("Start", Level_Start, "System.Void", "", kMethodAttrPrivate);
// LevelMainScript_Call and ListenTo look the operation up by this string, so a rename here has to
// be made in both places as well.
VO2ROD_METHOD("ZoneDone", Level_ZoneDone, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
struct Piece
{
    GameObject* object;
    Game_DragToTarget* drag;
    Game_HoldChargeButton* hold;
};
// EnsureScene fills this once and the benchmarks share it. The lists pieces and plain have the
// same length, and ShowPieces walks both with one index.
struct Scene
{
    Camera* camera = nullptr;
    std::vector<Piece> pieces;
    std::vector<GameObject*> plain;
    Game_LevelSceneController* level = nullptr;
    VuruzEngine_Events_VuruzEvent* wired = nullptr;
};
Scene s_Scene;
// The set-up runs only once, so the failed step is kept here for each later benchmark to report
// too.
const char* s_Failure = "scene start-up";

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

// Returns false so that the set-up can leave with one statement, and takes the print hook off
// because the normal end of the set-up is not reached.
bool Fail(const char* step)
{
    s_Failure = step;
    SetPrintHook(nullptr);
    return false;
}

void SilentSound(ScriptingString*) {}

// The cast is unchecked: T has to be the struct that klass describes. A null script stays null,
// which is what the check on the piece scripts relies on.
template <typename T>
T* Script(GameObject& gameObject, ScriptingClassPtr klass)
{
    return reinterpret_cast<T*>(AddBenchmarkScript(gameObject, klass));
}

// Needs s_Scene.camera, so the camera is set up before the first call. Projecting a world point to
// the screen lets the set-up speak in world units, whatever the screen size; the drag side then
// maps the touch back to the world.
void HoldFinger(int32_t phase, const Vector3f& world)
{
    TouchEvent event = {};
    event.deviceTouch = &s_Finger;
    event.phase = phase;
    const Vector3f screen = s_Scene.camera->WorldToScreenPoint(world);
    event.positionX = screen.x;
    event.positionY = screen.y;
    event.tapCount = 1;
    GetTouchTable().AddEvent(event);
    GetTouchTable().Commit();
}

// The static makes the set-up run at the first call only, and later calls return the same result,
// a failure included. Each benchmark calls it before it reads s_Scene.
bool EnsureScene()
{
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        if (StartManagedBenchmarkRuntime({VUZ_GAME_IMAGE, BENCH_IMAGE}) != nullptr)
            return Fail("scripting start-up");
        // The shared start-up restores the print hook; the scene's set-up stays quiet too.
        SetPrintHook(&DropOutput);
        SetIsPlaying(true);
        FinalizeEngineMessages();
        Object* input = Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0, kMemManager,
                                kCreateObjectDefault);
        SetManagerPtrInContext(ManagerContext::kInputManager, input);
        // The timers read the frame time.
        Object* time = Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager,
                               kCreateObjectDefault);
        time->ResetFields();
        SetManagerPtrInContext(ManagerContext::kTimeManager, time);
        static_cast<TimeManager*>(time)->ResetTime(true);
        // The scripted benchmark reports an error unless heldTime changes, so the frame time left
        // after these updates must not be zero. Nothing in the benchmark loops updates the time
        // manager itself.
        static_cast<TimeManager*>(time)->Update();
        static_cast<TimeManager*>(time)->Update();
        GetTouchSounds() = TouchSounds{&SilentSound, &SilentSound};

        GameObject& cameraObject = CreateGameObject("Main Camera", "Transform", "Camera", nullptr);
        // The tag is set while the object is inactive, so the camera turns active with the
        // main-camera tag already on it.
        cameraObject.SetActive(false);
        cameraObject.SetTagInternal(kMainCameraTag);
        cameraObject.SetActive(true);
        // Ten units in front of the camera lies the plane z = 0 on which the pieces move; the
        // depth of 10 passed to ScreenToWorldPoint below depends on this distance.
        cameraObject.QueryComponent<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
        s_Scene.camera = cameraObject.QueryComponent<Camera>();
        s_Scene.camera->SetOrthographic(true);
        s_Scene.camera->SetOrthographicSize(5.0f);
        HoldFinger(kTouchBegan, Vector3f(1.0f, 2.0f, 0.0f));

        GameObject& levelObject = CreateGameObject("Level", "Transform", nullptr);
        s_Scene.level = Script<Game_LevelSceneController>(levelObject, VO2ROD_CLASS(PieceBench_Level));
        for (int i = 0; i < kPieceCount; ++i)
        {
            GameObject& object = CreateGameObject("Piece", "Transform", nullptr);
            Piece piece{&object, Script<Game_DragToTarget>(object, VO2ROD_CLASS(Game_DragToTarget)),
                        Script<Game_HoldChargeButton>(object, VO2ROD_CLASS(Game_HoldChargeButton))};
            auto* zone = Script<Game_DwellZone>(object, VO2ROD_CLASS(Game_DwellZone));
            if (piece.drag == nullptr || piece.hold == nullptr || zone == nullptr)
                return Fail("piece scripts");
            // These flags put the three scripts straight into their working state. The huge
            // dwellTime keeps the zone's count from coming to its end during a run, so the update
            // pass does the same work in every frame.
            piece.drag->dragEnabled = true;
            piece.hold->holding = true;
            zone->counting = true;
            zone->dwellTime = 1.0e9f;
            s_Scene.pieces.push_back(piece);
            // One plain object is added per piece, in the same order, which keeps the two lists
            // paired.
            s_Scene.plain.push_back(&CreateGameObject("Plain", "Transform", nullptr));
        }
        // The first pass runs every start step; then each piece is pressed.
        GetBehaviourManager().Update();
        // The press comes while the finger is at (1, 2) and before it moves, so a piece keeps its
        // distance to the finger. From the origin, a move to (3, 4) takes it to (2, 2), not to (3,
        // 4).
        for (const Piece& piece : s_Scene.pieces)
            DragToTarget_OnPress(piece.drag);
        s_Scene.wired = VuruzEvent_New();
        ListenTo(s_Scene.wired, reinterpret_cast<ScriptingObject*>(s_Scene.level), "ZoneDone");
        // The finger moves on by (2, 2) once: every piece follows it there.
        HoldFinger(kTouchMoved, Vector3f(3.0f, 4.0f, 0.0f));
        SetPrintHook(nullptr);
        return true;
    }();
    return ready;
}

// Just one of the two sets is active at a time. With the pieces switched off, their scripts drop
// out of the update pass, which gives the other frame its empty pass.
void ShowPieces(bool scripted)
{
    for (size_t i = 0; i < s_Scene.pieces.size(); ++i)
    {
        s_Scene.pieces[i].object->SetActive(scripted);
        s_Scene.plain[i]->SetActive(!scripted);
    }
}

void BM_DraggedPiecesFrameWithScripts(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    ShowPieces(true);
    // Read before the loop, because heldTime goes on growing from one run of the benchmark to the
    // next; only a change against this value shows that the timers ran.
    const float held = s_Scene.pieces[0].hold->heldTime;
    for (auto _ : state)
    {
        for (const Piece& piece : s_Scene.pieces)
            DragToTarget_OnDrag(piece.drag);
        GetBehaviourManager().Update();
    }
    const Vector3f at = s_Scene.pieces[0].object->QueryComponent<Transform>()->GetPosition();
    // The touch does not move during the loop, so every drag step ends at the same place: 0 + (3 -
    // 1) = 2 for x and 0 + (4 - 2) = 2 for y.
    if (s_Scene.pieces[0].hold->heldTime == held || std::fabs(at.x - 2.0f) > 1e-4f || std::fabs(at.y - 2.0f) > 1e-4f)
        state.SkipWithError("the pieces did not follow the finger or their timers did not run");
    // Items are pieces, not frames: 10 iterations count as 600 items.
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(BM_DraggedPiecesFrameWithScripts)->Unit(benchmark::kMicrosecond);

// The same frame without game scripts: the pointer's world point once, each transform moved to it.
void BM_DraggedPiecesFrameWithoutScripts(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    ShowPieces(false);
    for (auto _ : state)
    {
        TouchData touch;
        GetTouchTable().GetTouch(0, touch);
        // The plain objects have no grab distance, so they go to the finger's own point, (3, 4,
        // 0). Setting z to 0 afterwards removes any rounding left from the depth.
        Vector3f world = s_Scene.camera->ScreenToWorldPoint(Vector3f(touch.positionX, touch.positionY, 10.0f));
        world.z = 0.0f;
        for (GameObject* plain : s_Scene.plain)
            plain->QueryComponent<Transform>()->SetPosition(world);
        GetBehaviourManager().Update();
    }
    // The scripted pieces are made active again, so the scene is left as the set-up built it,
    // apart from the plain objects.
    ShowPieces(true);
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(BM_DraggedPiecesFrameWithoutScripts)->Unit(benchmark::kMicrosecond);

// A piece's report to its main script by operation name.
void BM_MainScriptCallByName(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    // The library may run this function several times with different iteration counts, so the
    // count starts at zero in each run and has to equal that run's iterations.
    s_Reports = 0;
    for (auto _ : state)
        LevelMainScript_Call(s_Scene.level, "ZoneDone");
    if (s_Reports != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a report went missing");
}
BENCHMARK(BM_MainScriptCallByName);

// The scene-wired form: an event whose listener was found by name at start.
void BM_WiredEventCall(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    s_Reports = 0;
    for (auto _ : state)
        VuruzEvent_Invoke(s_Scene.wired);
    if (s_Reports != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a report went missing");
}
BENCHMARK(BM_WiredEventCall);

void BM_DirectMemberCall(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    auto* level = reinterpret_cast<PieceBench_Level*>(s_Scene.level);
    // The volatile pointer is read again for each call, so the compiler can't turn the loop into
    // calls to a known function; what is measured is a plain indirect call.
    void (*volatile call)(PieceBench_Level*) = &Level_ZoneDone;
    s_Reports = 0;
    for (auto _ : state)
        call(level);
    if (s_Reports != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a report went missing");
}
BENCHMARK(BM_DirectMemberCall);
} // namespace

// Defines main for the program, so no other file linked into it may define one.
BENCHMARK_MAIN();
