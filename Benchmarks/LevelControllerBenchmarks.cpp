// The level puzzle scripts in a frame: the scripts that look at every frame (the line-up's touch-end
// test, the rub reveal's threshold, the echo level's idle timer) plus one scripted event each frame (a
// slot-fit release, a face-front check over twelve tiles), against the same frame of 60 drifting 2D
// bodies without game scripts.
#include <benchmark/benchmark.h>
#include <vector>
#include "Benchmarks/Support/GameBenchmarkScene.h"
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/DragToTarget.h"
#include "Game/GameImage.h"
#include "Game/LvlEchoSequence.h"
#include "Game/LvlLineUp.h"
#include "Game/LvlRubReveal.h"
#include "Game/LvlSlotFit4.h"
#include "Game/LvlTileFace.h"
#include "Game/PressToFront.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
constexpr int kBodyCount = 60;
constexpr int kTileCount = 12;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Scene
{
    std::vector<MonoBehaviour*> controllers;
    Game_LvlSlotFit4* slotFit = nullptr;
    Game_LvlTileFace* tileFace = nullptr;
    Game_PressToFront* piece = nullptr;
};
Scene s_Scene;
const char* s_Failure = "scene start-up";

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

template <typename T>
T* Script(GameObject& gameObject, ScriptingClassPtr klass)
{
    return reinterpret_cast<T*>(AddBenchmarkScript(gameObject, klass));
}

VuruzEngine_Transform* ManagedTransform(GameObject& gameObject)
{
    return reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(gameObject.QueryComponent<Transform>()));
}

ScriptingArray* TransformArray(const std::vector<VuruzEngine_Transform*>& items)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(VuruzEngine_Transform), sizeof(void*), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        *static_cast<VuruzEngine_Transform**>(scripting_array_element_address(array, sizeof(void*), i)) = items[i];
    return array;
}

void Frame(bool events)
{
    PhysicsManager2D& physics = *GetPhysicsManager2D();
    physics.Simulate(physics.GetDefaultPhysicsScene(), kFrameSeconds);
    GetBehaviourManager().Update();
    if (events)
    {
        LvlSlotFit4_OnPieceReleased(s_Scene.slotFit);
        LvlTileFace_Check(s_Scene.tileFace);
    }
}

void StartEngine()
{
    StartBenchmarkGameFrame();
    // A held finger: the line-up tests every frame and never sees the touch end.
    PressBenchmarkFinger(kTouchBegan, MakeBenchmarkMainCamera()->WorldToScreenPoint(Vector3f(1.0f, 2.0f, 0.0f)));
}

void AddBodies()
{
    for (int i = 0; i < kBodyCount; ++i)
    {
        GameObject& body = CreateGameObject("Body", "Transform", nullptr);
        body.QueryComponent<Transform>()->SetPosition(Vector3f(float(i % 10) * 3.0f, float(i / 10) * 3.0f, 0.0f));
        AddComponent(body, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        AddComponent(body, &TypeRecords::Rigidbody2D, nullptr, nullptr);
        body.QueryComponent<Rigidbody2D>()->SetVelocity(Vector2f(0.0f, -0.1f));
    }
}

template <typename T>
T* AddController(ScriptingClassPtr klass)
{
    GameObject& object = CreateGameObject("Level", "Transform", nullptr);
    T* controller = Script<T>(object, klass);
    if (controller != nullptr)
        s_Scene.controllers.push_back(static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObject*>(controller))));
    return controller;
}

bool AddControllers()
{
    auto* lineUp = AddController<Game_LvlLineUp>(VO2ROD_CLASS(Game_LvlLineUp));
    auto* reveal = AddController<Game_LvlRubReveal>(VO2ROD_CLASS(Game_LvlRubReveal));
    auto* echo = AddController<Game_LvlEchoSequence>(VO2ROD_CLASS(Game_LvlEchoSequence));
    s_Scene.slotFit = AddController<Game_LvlSlotFit4>(VO2ROD_CLASS(Game_LvlSlotFit4));
    s_Scene.tileFace = AddController<Game_LvlTileFace>(VO2ROD_CLASS(Game_LvlTileFace));
    if (lineUp == nullptr || reveal == nullptr || echo == nullptr || s_Scene.slotFit == nullptr || s_Scene.tileFace == nullptr)
        return false;
    std::vector<VuruzEngine_Transform*> points;
    for (int i = 0; i < 3; ++i)
        points.push_back(ManagedTransform(CreateGameObject("Point", "Transform", nullptr)));
    lineUp->points = TransformArray(points);
    lineUp->maxDistance = 1.0f;
    reveal->percent = 50.0f;
    echo->awaitingInput = true;
    echo->idleTimeout = 1.0e9f;
    // The slot fit's pressed piece, its name not among the four: a release counts and places nothing.
    GameObject& pieceObject = CreateGameObject("Loose", "Transform", nullptr);
    Script<Game_DragToTarget>(pieceObject, VO2ROD_CLASS(Game_DragToTarget));
    s_Scene.piece = Script<Game_PressToFront>(pieceObject, VO2ROD_CLASS(Game_PressToFront));
    std::vector<VuruzEngine_Transform*> pieces(4, ManagedTransform(pieceObject));
    s_Scene.slotFit->pieces = TransformArray(pieces);
    s_Scene.slotFit->slots = TransformArray(pieces);
    s_Scene.slotFit->currentPiece = ManagedTransform(pieceObject);
    // Every tile but the last faces front, so each check walks them all and clears nothing.
    std::vector<VuruzEngine_Transform*> tiles;
    for (int i = 0; i < kTileCount; ++i)
    {
        GameObject& tile = CreateGameObject("Tile", "Transform", nullptr);
        tiles.push_back(ManagedTransform(tile));
        if (i == kTileCount - 1)
            Transform_set_eulerAngles(tiles.back(), VuruzEngine_Vector3{0.0f, 180.0f, 0.0f});
    }
    s_Scene.tileFace->tiles = TransformArray(tiles);
    s_Scene.tileFace->keyPlaced = true;
    return s_Scene.piece != nullptr;
}

bool EnsureScene()
{
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        if (const char* step = StartManagedBenchmarkRuntime({VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE}))
        {
            s_Failure = step;
            return false;
        }
        SetPrintHook(&DropOutput);
        StartEngine();
        AddBodies();
        if (!AddControllers())
        {
            SetPrintHook(nullptr);
            s_Failure = "level scripts";
            return false;
        }
        // The first frame runs the start steps (which find no level data here and stop early).
        Frame(false);
        SetPrintHook(nullptr);
        return true;
    }();
    return ready;
}

// Argument 1: the level scripts run and take their events; 0: the same frame without them.
void BM_LevelControllerFrame(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    const bool scripted = state.range(0) != 0;
    for (MonoBehaviour* controller : s_Scene.controllers)
        controller->SetEnabled(scripted);
    SetPrintHook(&DropOutput);
    for (auto _ : state)
        Frame(scripted);
    SetPrintHook(nullptr);
    for (MonoBehaviour* controller : s_Scene.controllers)
        controller->SetEnabled(true);
    if (scripted && s_Scene.piece->busy)
        state.SkipWithError("a loose piece was placed");
}
BENCHMARK(BM_LevelControllerFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
