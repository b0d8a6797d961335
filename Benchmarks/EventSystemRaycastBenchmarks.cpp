// The event system's raycast over one raycaster with 100 overlapping rectangles under the pointer
// (hits appended, then sorted into hit order), against a plain loop of the same rectangle tests.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/RaycasterManager.h"
#include "VuruzEngine/CoreModule/Rect.h"

#define VUZ_RAYCAST_BENCH_IMAGE "RaycastBench.dll"

namespace
{
// The rectangle array, the capacity of the result list and the checks after both loops use this
// one count, so they stay in step when it changes.
constexpr int kHits = 100;

// Native view of the managed raycaster object. The base is the first and sole member, so a wrapper
// pointer can be reinterpreted as this struct and &self->base is the same address.
struct RaycastBench_Raycaster
{
    VuruzEngine_EventSystems_BaseRaycaster base;
};

// Filled once by EnsureScene and then read by both benchmarks, so the two loops test the same
// rectangles against the same pointer position.
struct Scene
{
    VuruzEngine_Rect rects[kHits];
    VuruzEngine_GameObject* target = nullptr;
    RaycastBench_Raycaster* raycaster = nullptr;
    VuruzEngine_EventSystems_PointerEventData* pointer = nullptr;
    UIRaycastResults* results = nullptr;
};
Scene s_Scene;

// Appends one result per rectangle that holds the pointer and does not clear the list itself.
// Depth rises with the loop, so the hits arrive shallowest first and the event system's sort has
// to turn the whole list round.
void Raycaster_Raycast(RaycastBench_Raycaster* self, VuruzEngine_EventSystems_PointerEventData* eventData,
                       UIRaycastResults* results)
{
    for (int i = 0; i < kHits; ++i)
    {
        if (!Rect_Contains(&s_Scene.rects[i], eventData->position))
            continue;
        VuruzEngine_EventSystems_RaycastResult result{};
        result.m_GameObject = s_Scene.target;
        result.module = &self->base;
        result.depth = i;
        result.screenPosition = eventData->position;
        // The count is read before the append, so the first hit gets index 0 and the hundredth
        // gets 99.
        result.index = static_cast<float>(List_get_Count(results));
        List_Add(results, result);
    }
}

VuruzEngine_Camera* Raycaster_get_eventCamera(RaycastBench_Raycaster*)
{
    return nullptr;
}
} // namespace

// Binds the native functions to the managed class. The parameter string lists the managed types in
// the order of the function's parameters after self.
VO2ROD_CLASS_BEGIN(RaycastBench_Raycaster, VUZ_RAYCAST_BENCH_IMAGE, "RaycastBench", "Raycaster",
                   VO2ROD_DEF(VuruzEngine_EventSystems_BaseRaycaster), kTypeAttrPublic)
    VO2ROD_METHOD("Raycast", Raycaster_Raycast, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,"
                  "System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_eventCamera", Raycaster_get_eventCamera, "VuruzEngine.Camera", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

namespace
{
// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_RAYCAST_BENCH_IMAGE};

// The static lambda runs on the first call; later calls return the stored outcome, so a failed
// start-up is not retried and both benchmarks skip.
bool EnsureScene()
{
    static const bool ready = []
    {
        // A null return means the runtime started; anything else leaves made false and the scene
        // unbuilt.
        bool made = StartManagedBenchmarkRuntime(VUZ_RAYCAST_BENCH_IMAGE) == nullptr;
        // Scripts get their instances once the classes have started, in play mode.
        SetIsPlaying(true);
        FinalizeEngineMessages();
        if (made)
        {
            GameObject& gameObject = CreateGameObject("Raycaster", "Transform", nullptr);
            Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
            made = component != nullptr;
            if (made)
            {
                auto& behaviour = static_cast<MonoBehaviour&>(*component);
                gameObject.AppendComponentPair(behaviour);
                // The script class is set before AwakeFromLoad, and the wrapper is fetched after
                // both, because the cast below treats that wrapper as an instance of the raycaster
                // class.
                SetScriptFromClass(behaviour.GetManagedReference(), behaviour, VO2ROD_CLASS(RaycastBench_Raycaster), nullptr);
                behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
                s_Scene.raycaster = reinterpret_cast<RaycastBench_Raycaster*>(GetOrCreateScriptingWrapper(&behaviour));
                s_Scene.target = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&gameObject));
                RaycasterManager_AddRaycaster(&s_Scene.raycaster->base);
                // Rectangle i starts at (i, i) and is 200 wide and high: the first spans 0 to 200,
                // the last 99 to 299. The pointer at (150, 150) lies inside all hundred.
                for (int i = 0; i < kHits; ++i)
                    s_Scene.rects[i] = VuruzEngine_Rect{static_cast<float>(i), static_cast<float>(i), 200.0f, 200.0f};
                s_Scene.pointer = PointerEventData_New(nullptr);
                s_Scene.pointer->position = VuruzEngine_Vector2{150.0f, 150.0f};
                // Room for the hundred hits from the start, so the raycaster's appends need not
                // grow the list while timed.
                s_Scene.results = List_New<VuruzEngine_EventSystems_RaycastResult>(kHits);
            }
        }
        return made && s_Scene.raycaster != nullptr;
    }();
    return ready;
}

void BM_RaycastAllHundredHits(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    for (auto _ : state)
    {
        // The same list goes in on each iteration, yet the check below expects exactly a hundred
        // entries, so the benchmark relies on this call emptying it first.
        EventSystem_RaycastAll(nullptr, s_Scene.pointer, s_Scene.results);
        benchmark::DoNotOptimize(s_Scene.results->_size);
    }
    // The count is tested first, so item 0 is not read from an empty list. Depths were appended as
    // 0 to 99, so finding 99 in front shows that the sort ran.
    if (List_get_Count(s_Scene.results) != kHits ||
        List_get_Item(s_Scene.results, 0).depth != kHits - 1)
        state.SkipWithError("the raycast did not sort the hundred hits deepest first");
}
BENCHMARK(BM_RaycastAllHundredHits);

// The same hundred rectangle tests, appending plain records to a reused vector.
void BM_PlainRectangleLoop(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    std::vector<VuruzEngine_EventSystems_RaycastResult> hits;
    // Reserved once before timing; clear() keeps the capacity, so the loop measures tests and
    // copies without allocations.
    hits.reserve(kHits);
    const VuruzEngine_Vector2 position = s_Scene.pointer->position;
    for (auto _ : state)
    {
        hits.clear();
        for (int i = 0; i < kHits; ++i)
        {
            if (!Rect_Contains(&s_Scene.rects[i], position))
                continue;
            VuruzEngine_EventSystems_RaycastResult result{};
            result.m_GameObject = s_Scene.target;
            result.depth = i;
            result.index = static_cast<float>(hits.size());
            hits.push_back(result);
        }
        benchmark::DoNotOptimize(hits.data());
    }
    if (hits.size() != static_cast<size_t>(kHits))
        state.SkipWithError("the loop did not find the hundred hits");
}
BENCHMARK(BM_PlainRectangleLoop);
} // namespace
