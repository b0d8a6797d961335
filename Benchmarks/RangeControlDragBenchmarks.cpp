// Sixty drag events across a 100 x 20 slider and a 100 x 20 scrollbar, each against the same sixty
// values set directly (the floor of storing a value and moving the fill or the handle, without the
// pointer's conversion into the rectangle and the drag checks).
#include <benchmark/benchmark.h>
#include <cmath>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Slider.h"
#include "UI/EventSystems/PointerEventData.h"

namespace
{
// PointerX needs an even count of at least four. An odd 61 would give a half of 30 and a step of
// 30 at event 30, past the turning point, and 2 or 3 would divide by zero.
constexpr int kDragEvents = 60;
constexpr float kWidth = 100.0f;
constexpr float kHeight = 20.0f;

// One set serves the four benchmarks, so values and the pointer's position carry over from one to
// the next. After a failed set-up some pointers may be set and others null, so only
// EnsureControls' result tells whether they can be used.
struct Controls
{
    VuruzEngine_UI_Slider* slider = nullptr;
    VuruzEngine_UI_Scrollbar* scrollbar = nullptr;
    VuruzEngine_EventSystems_PointerEventData* pointer = nullptr;
};
Controls s_Controls;

// At namespace scope, so the image is declared before a benchmark starts the runtime; the name
// matches the one EnsureControls passes.
const ManagedBenchmarkImages kImages{"VuruzEngine.UI.dll"};

GameObject& NewRect(const char* name, float width, float height, GameObject* parent)
{
    GameObject& gameObject = CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
    // Dereferenced without a check, which rests on "RectTransform" being among the components
    // named above.
    RectTransform& rect = *gameObject.QueryComponent<RectTransform>();
    if (parent != nullptr)
        rect.SetParent(parent->QueryComponent<RectTransform>(), false);
    rect.SetSizeDelta(Vector2f(width, height));
    return gameObject;
}

VuruzEngine_RectTransform* Managed(GameObject& gameObject)
{
    return reinterpret_cast<VuruzEngine_RectTransform*>(
        GetOrCreateScriptingWrapper(gameObject.QueryComponent<RectTransform>()));
}

bool EnsureControls()
{
    // The static runs the set-up once and keeps its result: a failure is not retried, and every
    // benchmark here then skips.
    static const bool ready = []
    {
        if (StartManagedBenchmarkRuntime("VuruzEngine.UI.dll") != nullptr)
            return false;
        SetIsPlaying(true);
        // The slider's handle slides in a handle area as wide as the slider, beside its fill.
        GameObject& sliderRoot = NewRect("Slider", kWidth, kHeight, nullptr);
        GameObject& fillArea = NewRect("Fill Area", kWidth, kHeight, &sliderRoot);
        // A size delta of zero adds nothing to the span between the anchors, so the anchors alone
        // decide the fill's size.
        GameObject& fill = NewRect("Fill", 0.0f, 0.0f, &fillArea);
        GameObject& handleArea = NewRect("Handle Slide Area", kWidth, kHeight, &sliderRoot);
        GameObject& sliderHandle = NewRect("Handle", 20.0f, 0.0f, &handleArea);
        s_Controls.slider = reinterpret_cast<VuruzEngine_UI_Slider*>(
            AddBenchmarkScript(sliderRoot, VO2ROD_CLASS(VuruzEngine_UI_Slider)));
        GameObject& scrollbarRoot = NewRect("Scrollbar", kWidth, kHeight, nullptr);
        GameObject& scrollbarHandle = NewRect("Handle", 0.0f, 0.0f, &scrollbarRoot);
        s_Controls.scrollbar = reinterpret_cast<VuruzEngine_UI_Scrollbar*>(
            AddBenchmarkScript(scrollbarRoot, VO2ROD_CLASS(VuruzEngine_UI_Scrollbar)));
        // Checked before the setters below, which take both controls.
        if (s_Controls.slider == nullptr || s_Controls.scrollbar == nullptr)
            return false;
        Slider_set_fillRect(s_Controls.slider, Managed(fill));
        Slider_set_handleRect(s_Controls.slider, Managed(sliderHandle));
        Scrollbar_set_handleRect(s_Controls.scrollbar, Managed(scrollbarHandle));
        // The handle covers 20 of the 100 units, so its centre can travel from -40 to 40, the
        // range PointerX sweeps.
        Scrollbar_set_size(s_Controls.scrollbar, 0.2f);
        s_Controls.pointer = PointerEventData_New(nullptr);
        // Set once for both drag benchmarks, which write only the position.
        s_Controls.pointer->button = kInputButtonLeft;
        return true;
    }();
    return ready;
}

// Left to right and back across most of the width, ending where it began.
float PointerX(int event)
{
    const int half = kDragEvents / 2;
    // Events 0 to 29 climb and 30 to 59 descend, so 29 and 30 share step 29 (x = 40) and event 59
    // is back at step 0 (x = -40).
    const int step = event < half ? event : kDragEvents - 1 - event;
    return -40.0f + static_cast<float>(step) * (80.0f / static_cast<float>(half - 1));
}

// The value a drag to PointerX(event) leaves on the slider: the handle area maps -50..50 to 0..1.
float SliderValue(int event)
{
    // x = -40 gives (-40 + 50) / 100 = 0.1, and x = 40 gives 0.9.
    return (PointerX(event) + kWidth * 0.5f) / kWidth;
}

void BM_SliderDragged(benchmark::State& state)
{
    if (!EnsureControls())
        return state.SkipWithError("scripting start-up");
    VuruzEngine_UI_Slider* slider = s_Controls.slider;
    VuruzEngine_EventSystems_PointerEventData* pointer = s_Controls.pointer;
    for (auto _ : state)
        for (int event = 0; event < kDragEvents; ++event)
        {
            // PointerX runs inside the timed loop here and, through SliderValue, in the direct
            // loop too, so both sides pay for making the input.
            pointer->position = VuruzEngine_Vector2{PointerX(event), 0.0f};
            Slider_OnDrag(slider, pointer);
        }
    // Items are single events, while the reported time covers a pass of sixty.
    state.SetItemsProcessed(state.iterations() * kDragEvents);
    // The last event is at x = -40, so the slider should end near 0.1; a run that ends elsewhere
    // is reported as an error rather than a time.
    if (std::fabs(Slider_get_value(slider) - SliderValue(kDragEvents - 1)) > 0.01f)
        state.SkipWithError("the slider did not follow the pointer");
}
BENCHMARK(BM_SliderDragged)->Unit(benchmark::kMicrosecond);

void BM_SliderValueSetDirectly(benchmark::State& state)
{
    if (!EnsureControls())
        return state.SkipWithError("scripting start-up");
    VuruzEngine_UI_Slider* slider = s_Controls.slider;
    // Event 59 and the next pass's event 0 both give 0.1, and events 29 and 30 both give 0.9, so
    // two calls in sixty repeat the value before them.
    for (auto _ : state)
        for (int event = 0; event < kDragEvents; ++event)
            Slider_set_value(slider, SliderValue(event));
    state.SetItemsProcessed(state.iterations() * kDragEvents);
}
BENCHMARK(BM_SliderValueSetDirectly)->Unit(benchmark::kMicrosecond);

void BM_ScrollbarDragged(benchmark::State& state)
{
    if (!EnsureControls())
        return state.SkipWithError("scripting start-up");
    VuruzEngine_UI_Scrollbar* scrollbar = s_Controls.scrollbar;
    VuruzEngine_EventSystems_PointerEventData* pointer = s_Controls.pointer;
    for (auto _ : state)
    {
        // Each pass starts its own drag at event 0's position, which is also where the previous
        // pass ended.
        pointer->position = VuruzEngine_Vector2{PointerX(0), 0.0f};
        Scrollbar_OnBeginDrag(scrollbar, pointer);
        for (int event = 0; event < kDragEvents; ++event)
        {
            pointer->position = VuruzEngine_Vector2{PointerX(event), 0.0f};
            Scrollbar_OnDrag(scrollbar, pointer);
        }
    }
    // The one OnBeginDrag per pass is timed but not counted as an item.
    state.SetItemsProcessed(state.iterations() * kDragEvents);
}
BENCHMARK(BM_ScrollbarDragged)->Unit(benchmark::kMicrosecond);

void BM_ScrollbarValueSetDirectly(benchmark::State& state)
{
    if (!EnsureControls())
        return state.SkipWithError("scripting start-up");
    // The bar is the one the drag benchmark uses, with its handle size still 0.2, and setting a
    // value needs neither the pointer nor a begun drag.
    VuruzEngine_UI_Scrollbar* scrollbar = s_Controls.scrollbar;
    for (auto _ : state)
        for (int event = 0; event < kDragEvents; ++event)
            Scrollbar_set_value(scrollbar, SliderValue(event));
    state.SetItemsProcessed(state.iterations() * kDragEvents);
}
BENCHMARK(BM_ScrollbarValueSetDirectly)->Unit(benchmark::kMicrosecond);
} // namespace
