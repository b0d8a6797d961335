// The game's touch dispatch in a frame where the first finger begins over a tap target (two camera
// rays, two 2D ray intersections, the target look-ups and both pressed handlers), against the 2D ray
// intersection alone with the same ray, distance and mask. An idle frame (a held finger) shows what
// every other frame costs.
#include <benchmark/benchmark.h>
#include "Benchmarks/Support/GameBenchmarkScene.h"
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/GameImage.h"
#include "Game/TouchDispatcher.h"
#include "Game/TouchSounds.h"
#include "Game/TouchTarget.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/Physics2DModule/Physics2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{

struct Scene
{
    Game_TouchDispatcher* dispatcher = nullptr;
    Game_TouchTarget* target = nullptr;
    Camera* camera = nullptr;
};
Scene s_Scene;
// Each pressed handler starts the target's sound: the count proves the casts hit.
int64_t s_Sounds = 0;

void CountSound(ScriptingString*)
{
    ++s_Sounds;
}

MonoBehaviour* AddScript(GameObject& gameObject, ScriptingClassPtr klass)
{
    Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
    if (component == nullptr)
        return nullptr;
    auto& behaviour = static_cast<MonoBehaviour&>(*component);
    gameObject.AppendComponentPair(behaviour);
    SetScriptFromClass(behaviour.GetManagedReference(), behaviour, klass, nullptr);
    behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return &behaviour;
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE};

// A main camera at z = -10, one 2 by 2 target box at the origin on the tap layer.
bool EnsureScene()
{
    static const bool ready = []
    {
        if (StartManagedBenchmarkRuntime({VUZ_PHYSICS2D_MODULE_IMAGE, VUZ_GAME_IMAGE}) != nullptr)
            return false;
        SetIsPlaying(true);
        FinalizeEngineMessages();
        Object* input = Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0, kMemManager,
                                kCreateObjectDefault);
        SetManagerPtrInContext(ManagerContext::kInputManager, input);
        StartBenchmarkPhysics2D(true);
        s_Scene.camera = MakeBenchmarkMainCamera();

        GameObject& box = CreateGameObject("Target", "Transform", nullptr);
        AddComponent(box, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        box.QueryComponent<BoxCollider2D>()->SetSize(Vector2f(2.0f, 2.0f));
        box.SetLayer(kTouchTargetLayer);
        MonoBehaviour* target = AddScript(box, VO2ROD_CLASS(Game_TouchTarget));
        GameObject& holder = CreateGameObject("Dispatcher", "Transform", nullptr);
        MonoBehaviour* dispatcher = AddScript(holder, VO2ROD_CLASS(Game_TouchDispatcher));
        if (target == nullptr || dispatcher == nullptr)
            return false;
        s_Scene.target = reinterpret_cast<Game_TouchTarget*>(GetOrCreateScriptingWrapper(target));
        s_Scene.target->sound = scripting_string_new("tap");
        GetTouchSounds().play = &CountSound;
        s_Scene.target->pressed = VuruzEvent_New();
        s_Scene.target->pressedIgnoringBlock = VuruzEvent_New();
        s_Scene.dispatcher = reinterpret_cast<Game_TouchDispatcher*>(GetOrCreateScriptingWrapper(dispatcher));
        return true;
    }();
    return ready;
}

void BM_TouchDispatchBeganFrame(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    // The table reports the same began touch until the next commit.
    PressBenchmarkFinger(state.range(0) == 0 ? kTouchBegan : kTouchStationary, s_Scene.camera->WorldToScreenPoint(Vector3f(0, 0, 0)));
    s_Sounds = 0;
    for (auto _ : state)
        TouchDispatcher_Update(s_Scene.dispatcher);
    GetTouchTable().ResetTouchTable();
    if (s_Sounds != (state.range(0) == 0 ? 2 * static_cast<int64_t>(state.iterations()) : 0))
        state.SkipWithError("the dispatch did not reach the target's two pressed handlers");
}
// Argument 1: the finger is held, so no question fires.
BENCHMARK(BM_TouchDispatchBeganFrame)->Arg(0)->Arg(1);

void BM_RayIntersectionAlone(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    const Vector3f screen = s_Scene.camera->WorldToScreenPoint(Vector3f(0, 0, 0));
    const VuruzEngine_Ray ray =
        Camera_ScreenPointToRay(Camera_get_main(), VuruzEngine_Vector3{screen.x, screen.y, 0.0f});
    for (auto _ : state)
    {
        VuruzEngine_RaycastHit2D hit = Physics2D_GetRayIntersection(ray, kTouchRayDistance, kTouchTargetLayerMask);
        benchmark::DoNotOptimize(hit);
    }
    VuruzEngine_RaycastHit2D hit = Physics2D_GetRayIntersection(ray, kTouchRayDistance, kTouchTargetLayerMask);
    if (RaycastHit2D_get_collider(&hit) == nullptr)
        state.SkipWithError("the ray missed the target");
}
BENCHMARK(BM_RayIntersectionAlone);
} // namespace
