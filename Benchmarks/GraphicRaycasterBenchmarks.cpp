// The event system's raycast over one overlay canvas's graphic raycaster with 100 overlapping graphics
// under the pointer (registry look-up, cheap rejections, each graphic's filter walk, the depth sort
// and the results), against a plain loop of the same rectangle tests over the same rect transforms.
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
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/Fixtures/Graphics/FixedScreen.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/EventSystems/EventSystem.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

namespace
{
// Sets the graphics in the scene, the list's initial size and the hit count that both benchmarks
// check for after their loops.
constexpr int kGraphics = 100;

struct GraphicRaycastBench_Graphic
{
    // As the first member, the base shares its address with the whole object, so a pointer to this
    // struct can also be used as a pointer to the library's graphic.
    VuruzEngine_UI_Graphic base;
};

// Registered as the managed constructor. It only chains to the base constructor, so the class
// behaves as a plain graphic.
void BenchGraphic_ctor(GraphicRaycastBench_Graphic* self)
{
    Graphic_ctor(&self->base);
}
} // namespace

// In the UI library's image, which the runtime start-up loads as scripts, beside the raycaster.
VO2ROD_CLASS_BEGIN(GraphicRaycastBench_Graphic, VUZ_UI_LIBRARY_IMAGE, "GraphicRaycastBench", "Graphic",
                   VO2ROD_DEF(VuruzEngine_UI_Graphic), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", BenchGraphic_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

namespace
{
// Filled once by EnsureScene and then shared by both benchmarks, so the raycast and the plain loop
// test the same rectangles at the same pointer position.
struct Scene
{
    VuruzEngine_RectTransform* rects[kGraphics] = {};
    VuruzEngine_EventSystems_PointerEventData* pointer = nullptr;
    UIRaycastResults* results = nullptr;
};
Scene s_Scene;

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{"VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", VUZ_UI_LIBRARY_IMAGE};

// Returns false if the runtime or a script could not be started. Callers must check this before
// using s_Scene, because the pointers stay null after an early failure.
bool EnsureScene()
{
    // A function-local static runs the lambda on the first call only. A failure is remembered too,
    // so later calls return false without trying again.
    static const bool ready = []
    {
        // A non-null result is an error message, so anything but null means the runtime is not
        // usable.
        if (StartManagedBenchmarkRuntime(
                {"VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", VUZ_UI_LIBRARY_IMAGE}) != nullptr)
            return false;
        SetIsPlaying(true);
        FinalizeEngineMessages();
        InitScreenManager(new FixedScreen(1024, 768));
        GameObject& canvasObject = CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        UI::Canvas& canvas = *canvasObject.QueryComponent<UI::Canvas>();
        canvas.SetRenderMode(UI::Canvas::kScreenSpaceOverlay);
        if (AddBenchmarkScript(canvasObject, VO2ROD_CLASS(VuruzEngine_UI_GraphicRaycaster)) == nullptr)
            return false;
        for (int i = 0; i < kGraphics; ++i)
        {
            GameObject& go = CreateGameObject("Graphic", "RectTransform", "CanvasRenderer", nullptr);
            RectTransform& rect = *go.QueryComponent<RectTransform>();
            rect.SetParent(canvasObject.QueryComponent<RectTransform>(), false);
            rect.SetSizeDelta(Vector2f(200.0f, 200.0f));
            // Each graphic is shifted one unit further along both axes. With centred anchors on
            // the 1024 by 768 screen, graphic 0 spans x 412 to 612 and graphic 99 spans 511 to
            // 711, so they all overlap in the middle.
            rect.SetAnchoredPosition(Vector2f(static_cast<float>(i), static_cast<float>(i)));
            if (AddBenchmarkScript(go, VO2ROD_CLASS(GraphicRaycastBench_Graphic)) == nullptr)
                return false;
            s_Scene.rects[i] = reinterpret_cast<VuruzEngine_RectTransform*>(GetOrCreateScriptingWrapper(&rect));
        }
        // Pending canvas rebuilds run first, then the batches are built from their outcome.
        // Waiting for the job keeps this one-time work out of the timed loops.
        CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
        canvas.UpdateBatches(true);
        canvas.WaitForBatchJob();
        s_Scene.pointer = PointerEventData_New(nullptr);
        // This is the screen centre (512, 384) plus 50 on each axis. It lies inside the first
        // graphic (y 284 to 484) and the last (y 383 to 583), hence inside all those between.
        s_Scene.pointer->position = VuruzEngine_Vector2{562.0f, 434.0f};
        s_Scene.results = List_New<VuruzEngine_EventSystems_RaycastResult>(kGraphics);
        return true;
    }();
    return ready;
}

void BM_RaycastAllHundredGraphics(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    for (auto _ : state)
    {
        // The same list serves every iteration, so the count of exactly 100 checked below holds
        // only if each call replaces the earlier results instead of adding to them.
        EventSystem_RaycastAll(nullptr, s_Scene.pointer, s_Scene.results);
        benchmark::DoNotOptimize(s_Scene.results->_size);
    }
    if (List_get_Count(s_Scene.results) != kGraphics)
        state.SkipWithError("the raycast did not find the hundred graphics");
}
BENCHMARK(BM_RaycastAllHundredGraphics);

// The hundred rectangle tests alone, keeping the hits in a reused vector.
void BM_PlainGraphicRectangleLoop(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    std::vector<VuruzEngine_RectTransform*> hits;
    hits.reserve(kGraphics);
    const VuruzEngine_Vector2 position = s_Scene.pointer->position;
    for (auto _ : state)
    {
        // Clearing keeps the reserved capacity, so the timed loop does not allocate.
        hits.clear();
        for (VuruzEngine_RectTransform* rect : s_Scene.rects)
            if (RectTransformUtility_RectangleContainsScreenPoint(rect, position, nullptr))
                hits.push_back(rect);
        benchmark::DoNotOptimize(hits.data());
    }
    // Looks at the hits of the last iteration. A miss would mean that the two benchmarks no longer
    // do comparable work.
    if (hits.size() != static_cast<size_t>(kGraphics))
        state.SkipWithError("the loop did not find the hundred graphics");
}
BENCHMARK(BM_PlainGraphicRectangleLoop);
} // namespace
