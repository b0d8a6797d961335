// The factory's dropdown of three options under an 800 x 600 canvas, shown and closed: the list cloned
// from the template with its items and the blocker made, then the close with its fade and the frames
// until the list and the blocker are gone; against the same frames with the template cloned and
// destroyed alone (the floor of making and destroying the list's objects).
#include <benchmark/benchmark.h>
#include "Benchmarks/Support/BenchmarkTimeManager.h"
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "UI/DefaultControls/DefaultControls.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/Dropdowns/Dropdown.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// Past the list's fade, so that one frame resumes its close.
constexpr double kFrameSeconds = 0.25;
// The resumed close destroys the list, and a destroy takes effect in the next frame's pass.
constexpr int kCloseFrames = 3;

double s_Now = 100.0;
double Clock()
{
    return s_Now;
}

struct Scene
{
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    VuruzEngine_UI_Dropdown* dropdown = nullptr;
};
Scene s_Scene;

const ManagedBenchmarkImages kImages{"VuruzEngine.UI.dll"};

bool EnsureScene()
{
    static const bool ready = []
    {
        if (StartManagedBenchmarkRuntime("VuruzEngine.UI.dll") != nullptr)
            return false;
        s_Scene.time = StartBenchmarkTimeManager(&Clock);
        s_Scene.calls = static_cast<DelayedCallManager*>(Produce(
            &TypeRecords::DelayedCallManager, &TypeRecords::DelayedCallManager, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, s_Scene.calls);
        s_Scene.time->ResetTime(true);
        s_Scene.time->Update();
        // The list is a clone of the template, whose script fields the clone keeps.
        InstallManagedFieldTransfer();
        InitializeManagedTransferers();

        GameObject& system = CreateGameObject("EventSystem", "Transform", nullptr);
        if (AddBenchmarkScript(system, VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem)) == nullptr)
            return false;
        GameObject& canvas = CreateGameObject("Canvas", "RectTransform", "Canvas", nullptr);
        canvas.QueryComponent<RectTransform>()->SetSizeDelta(Vector2f(800.0f, 600.0f));
        VuruzEngine_GameObject* root = DefaultControls_CreateDropdown(DefaultControlsResources{});
        DefaultControls_SetParentAndAlign(
            root, reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&canvas)));
        s_Scene.dropdown = ComponentOfClass<VuruzEngine_UI_Dropdown>(root, VO2ROD_CLASS(VuruzEngine_UI_Dropdown));
        return s_Scene.dropdown != nullptr;
    }();
    return ready;
}

// One frame's clock step and delayed-call passes: the close's wait, its resumption and the destroys.
void Frame()
{
    s_Now += kFrameSeconds;
    s_Scene.time->Update();
    s_Scene.calls->Update(FixedPass);
    s_Scene.calls->Update(DynamicPass);
    s_Scene.calls->Update(EndOfFramePass);
}

void BM_DropdownShownAndClosed(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    VuruzEngine_UI_Dropdown* dropdown = s_Scene.dropdown;
    for (auto _ : state)
    {
        Dropdown_Show(dropdown);
        if (!UIExists(dropdown->m_Dropdown) || !UIExists(dropdown->m_Blocker))
            return state.SkipWithError("the list was not shown");
        Dropdown_Hide(dropdown);
        for (int frame = 0; frame < kCloseFrames; ++frame)
            Frame();
        if (dropdown->m_Dropdown != nullptr)
            return state.SkipWithError("the list was not closed");
    }
}
BENCHMARK(BM_DropdownShownAndClosed)->Unit(benchmark::kMicrosecond);

void BM_DropdownTemplateCloned(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    auto* original = reinterpret_cast<VuruzEngine_Object*>(
        Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(s_Scene.dropdown->m_Template)));
    for (auto _ : state)
    {
        VuruzEngine_Object* clone = EngineObject_Instantiate(original);
        benchmark::DoNotOptimize(clone);
        EngineObject_Destroy(clone);
        for (int frame = 0; frame < kCloseFrames; ++frame)
            Frame();
    }
}
BENCHMARK(BM_DropdownTemplateCloned)->Unit(benchmark::kMicrosecond);
} // namespace
