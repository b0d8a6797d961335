// Sixty frames of a scroll view over a content of 500 items: dragged (a drag event and the frame's
// late update each frame), against the same frames with the content fixed (late update only), and
// the content's anchored position written directly as the drag would move it (the floor of moving
// 500 items at all).
#include <benchmark/benchmark.h>
#include <cmath>
#include "Benchmarks/Support/BenchmarkTimeManager.h"
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/ScrollViews/ScrollRect.h"

namespace
{
// The content is 500 x 30 = 15,000 units tall in a view of 400, which leaves 14,600 units to
// scroll.
constexpr int kItems = 500;
constexpr int kFrames = 60;
constexpr float kItemHeight = 30.0f;
constexpr float kViewSize = 400.0f;

// The time manager reads this value through Clock, and NextFrame alone advances it. Frame times
// therefore do not depend on how fast the benchmark runs.
double s_Now = 0.0;
double Clock()
{
    return s_Now;
}

// Filled once by EnsureScene and shared by the three benchmarks, so whatever position or movement
// one of them leaves behind is what the next one starts from.
struct Scene
{
    TimeManager* time = nullptr;
    RectTransform* content = nullptr;
    UIScrollRect* scroll = nullptr;
    VuruzEngine_EventSystems_PointerEventData* pointer = nullptr;
};
Scene s_Scene;

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{"VuruzEngine.UI.dll"};

bool EnsureScene()
{
    // Runs on the first call and keeps the answer, so the 500 items are built once even though the
    // library calls a benchmark function several times. After a failure, each benchmark here skips
    // with an error.
    static const bool ready = []
    {
        if (StartManagedBenchmarkRuntime("VuruzEngine.UI.dll") != nullptr)
            return false;
        // A steady 60 frames a second.
        s_Scene.time = StartBenchmarkTimeManager(&Clock);
        s_Scene.time->Update();

        GameObject& view = CreateGameObject("Scroll", "RectTransform", nullptr);
        view.QueryComponent<RectTransform>()->SetSizeDelta(Vector2f(kViewSize, kViewSize));
        GameObject& content = CreateGameObject("Content", "RectTransform", nullptr);
        s_Scene.content = content.QueryComponent<RectTransform>();
        s_Scene.content->SetParent(view.QueryComponent<RectTransform>(), false);
        s_Scene.content->SetSizeDelta(Vector2f(kViewSize, kItems * kItemHeight));
        for (int i = 0; i < kItems; ++i)
        {
            GameObject& item = CreateGameObject("Item", "RectTransform", nullptr);
            RectTransform* rect = item.QueryComponent<RectTransform>();
            rect->SetParent(s_Scene.content, false);
            rect->SetSizeDelta(Vector2f(kViewSize, kItemHeight));
            // Spreads the items evenly about the content's middle: item 0 sits at (250 - 0.5) x 30
            // = 7485 and item 499 at -7485. With half an item's height added, they reach 7500,
            // half the content's height.
            rect->SetAnchoredPosition(Vector2f(0.0f, (kItems * 0.5f - i - 0.5f) * kItemHeight));
        }
        // The cast holds because the script is created from ScrollRect's own class. A null result
        // makes the whole set-up fail.
        s_Scene.scroll =
            reinterpret_cast<UIScrollRect*>(AddBenchmarkScript(view, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect)));
        if (s_Scene.scroll == nullptr)
            return false;
        // The scroll view takes the managed wrapper, not the native transform, so the wrapper is
        // fetched or created here.
        ScrollRect_set_content(
            s_Scene.scroll, reinterpret_cast<VuruzEngine_RectTransform*>(GetOrCreateScriptingWrapper(s_Scene.content)));
        // One event object serves all the drags; the benchmark rewrites its position before each
        // call that reads it.
        s_Scene.pointer = PointerEventData_New(nullptr);
        return true;
    }();
    return ready;
}

void NextFrame()
{
    // The clock moves before the update, so that the update sees the new time and a step of 1/60
    // second.
    s_Now += 1.0 / 60.0;
    s_Scene.time->Update();
}

// Up and back by 2 units a frame, well inside the content so that no edge takes part, ending where
// it began.
float PointerY(int frame)
{
    // Frames 0 to 29 give 0 to 58, and frames 30 to 59 give 58 back to 0. Frames 29 and 30 share
    // the value 58, so the pointer rests for one frame at the turn.
    return static_cast<float>(frame < kFrames / 2 ? frame : kFrames - 1 - frame) * 2.0f;
}

void BM_ScrollViewDragged(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    UIScrollRect* scroll = s_Scene.scroll;
    for (auto _ : state)
    {
        // The drag must begin at the point PointerY gives for frame 0; otherwise the first drag
        // event would make the content jump.
        s_Scene.pointer->position = VuruzEngine_Vector2{0.0f, 0.0f};
        ScrollRect_OnBeginDrag(scroll, s_Scene.pointer);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            NextFrame();
            s_Scene.pointer->position = VuruzEngine_Vector2{0.0f, PointerY(frame)};
            // The drag event comes before the late update, so that the late update works on the
            // content position of the same frame.
            ScrollRect_OnDrag(scroll, s_Scene.pointer);
            ScrollRect_LateUpdate(scroll);
        }
        ScrollRect_OnEndDrag(scroll, s_Scene.pointer);
        // Ends the movement a drag can leave behind, which would otherwise carry on into the next
        // iteration or into BM_ScrollViewFixed, whose late updates run on the same scroll view.
        ScrollRect_StopMovement(scroll);
    }
    // One item is one frame, so the item rate is per frame, while the time shown covers an
    // iteration of 60 frames.
    state.SetItemsProcessed(state.iterations() * kFrames);
    if (std::fabs(s_Scene.content->GetAnchoredPosition().y - PointerY(kFrames - 1)) > 0.01f)
        state.SkipWithError("the content did not follow the pointer");
}
BENCHMARK(BM_ScrollViewDragged)->Unit(benchmark::kMicrosecond);

void BM_ScrollViewFixed(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    UIScrollRect* scroll = s_Scene.scroll;
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // The clock and time manager update is part of all three loops, so it cancels out when
            // their results are compared.
            NextFrame();
            ScrollRect_LateUpdate(scroll);
        }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ScrollViewFixed)->Unit(benchmark::kMicrosecond);

void BM_ContentMovedDirectly(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame)
        {
            NextFrame();
            // Goes straight to the transform, with no drag event and no late update. The last
            // frame writes 0, which puts the content back where the other benchmarks expect it.
            s_Scene.content->SetAnchoredPosition(Vector2f(0.0f, PointerY(frame)));
        }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ContentMovedDirectly)->Unit(benchmark::kMicrosecond);
} // namespace
