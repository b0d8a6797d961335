// Level puzzle scripts in a frame: each in its scripted run against the same frame without game
// scripts. The frame is a level scene's own work: 60 objects under scene tweens, ticked by the tween
// runner, and the behaviour passes, on a clock of 1/60 s frames. The scripted runs: the balance's beam
// (its per-frame tween and win test) and a landing reported by name every frame to the forty-tap level.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Game/BalanceScaleLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/SceneListTypes.h"
#include "Game/TapCountLevel.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "Platform/Tweens/TweenRunner.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/Tweens/TweensImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
constexpr int kSceneObjects = 60;

struct Scene
{
    TimeManager* time = nullptr;
    Game_BalanceScaleLevel* balance = nullptr;
    Game_TapCountLevel* taps = nullptr;
    std::vector<MonoBehaviour*> levels; // one runs at a time, as one level scene is loaded
};
Scene s_Scene;
const char* s_Failure = "scene start-up";
double s_Now = 100.0;

double Clock()
{
    return s_Now;
}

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

void Frame()
{
    s_Now += 1.0 / 60.0;
    s_Scene.time->Update();
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
}

MonoBehaviour* Native(void* script)
{
    return static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(static_cast<ScriptingObjectPtr>(script)));
}

void StartEngine()
{
    SetIsPlaying(true);
    FinalizeEngineMessages();
    Object* time = Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault);
    time->ResetFields();
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    SetTimeSinceStartupFunction(&Clock);
    s_Scene.time = static_cast<TimeManager*>(time);
    s_Scene.time->ResetTime(true);
    s_Scene.time->Update();
}

// The scene's own objects, each with a long looping move.
void AddSceneTweens()
{
    GameObject& runner = CreateGameObject("Tween Runner", "Transform", nullptr);
    Script<Tweens_TweenRunner>(runner, VO2ROD_CLASS(Tweens_TweenRunner));
    for (int i = 0; i < kSceneObjects; ++i)
    {
        GameObject& object = CreateGameObject("Decor", "Transform", nullptr);
        Tweens_Move(ManagedTransform(object), VuruzEngine_Vector3{float(i), 5.0f, 0.0f}, 4.0f)->SetLoops(-1, kLoopYoyo);
    }
}

bool AddBalance()
{
    GameObject& object = CreateGameObject("Balance", "Transform", nullptr);
    s_Scene.balance = Script<Game_BalanceScaleLevel>(object, VO2ROD_CLASS(Game_BalanceScaleLevel));
    if (s_Scene.balance == nullptr)
        return false;
    s_Scene.balance->beam = ManagedTransform(CreateGameObject("Beam", "Transform", nullptr));
    s_Scene.balance->onPanA = List_New<VuruzEngine_GameObject*>();
    s_Scene.balance->onPanB = List_New<VuruzEngine_GameObject*>();
    s_Scene.balance->onTable = List_New<VuruzEngine_GameObject*>();
    // A weight still on the table: the win test runs every frame and never wins.
    List_Add(s_Scene.balance->onTable, reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&object)));
    s_Scene.balance->targetZ = 0.36f;
    s_Scene.levels.push_back(Native(s_Scene.balance));
    return true;
}

bool AddTapCount()
{
    GameObject& object = CreateGameObject("Taps", "Transform", nullptr);
    s_Scene.taps = Script<Game_TapCountLevel>(object, VO2ROD_CLASS(Game_TapCountLevel));
    if (s_Scene.taps == nullptr)
        return false;
    s_Scene.levels.push_back(Native(s_Scene.taps));
    return true;
}

bool EnsureScene()
{
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        if (const char* step = StartManagedBenchmarkRuntime({VUZ_TWEENS_IMAGE, VUZ_SOUND_TOOLKIT_IMAGE, VUZ_GAME_IMAGE}))
        {
            s_Failure = step;
            return false;
        }
        SetPrintHook(&DropOutput);
        StartEngine();
        AddSceneTweens();
        if (!AddBalance() || !AddTapCount())
        {
            s_Failure = "level scripts";
            return false;
        }
        Frame(); // every start step
        return true;
    }();
    return ready;
}

// Only the level of the run takes part; none for the frame without game scripts.
void RunLevel(MonoBehaviour* level)
{
    for (MonoBehaviour* each : s_Scene.levels)
        each->SetEnabled(each == level);
}

void BM_FrameWithoutGameScripts(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    RunLevel(nullptr);
    for (auto _ : state)
        Frame();
}
BENCHMARK(BM_FrameWithoutGameScripts)->Unit(benchmark::kMicrosecond);

void BM_BalanceBeamFrame(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    RunLevel(Native(s_Scene.balance));
    for (auto _ : state)
        Frame();
    if (std::fabs(Transform_get_eulerAngles(s_Scene.balance->beam).z - 0.36f) > 1e-3f)
        state.SkipWithError("the beam did not follow its target");
}
BENCHMARK(BM_BalanceBeamFrame)->Unit(benchmark::kMicrosecond);

void BM_TapCountFrame(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError(s_Failure);
    RunLevel(Native(s_Scene.taps));
    s_Scene.taps->taps = 0;
    for (auto _ : state)
    {
        LevelMainScript_Call(&s_Scene.taps->base, "ItemLanded");
        Frame();
    }
    if (s_Scene.taps->taps != static_cast<int32_t>(state.iterations()))
        state.SkipWithError("a tap went missing");
}
BENCHMARK(BM_TapCountFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
