// One layout pass over a horizontal group of 1,000 children sized by layout elements (every size
// asked through the layout queries, every child placed through its rect transform), against a
// plain loop that computes the same widths, heights and positions from arrays.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"

namespace
{
constexpr int kChildren = 1000;
constexpr float kSpacing = 2.0f;
constexpr float kRowWidth = 20000.0f;
constexpr float kRowHeight = 40.0f;

// Minimums run from 10 to 16 and preferred widths from 20 to 30, so a child's preferred width is
// always above its minimum. The engine's children and the plain loop's arrays both take their
// sizes from these functions; change them here and both sides stay comparable.
float MinWidthOf(int i)
{
    return 10.0f + static_cast<float>(i % 7);
}
float PreferredWidthOf(int i)
{
    return 20.0f + static_cast<float>(i % 11);
}
float PreferredHeightOf(int i)
{
    return 30.0f + static_cast<float>(i % 5);
}

struct Scene
{
    RectTransform* row = nullptr;
    std::vector<RectTransform*> children;
};
Scene s_Scene;

// The order matters: the component joins the game object, is enabled, gets its script class, and
// is then awakened. The cast holds because the type record asked for is MonoBehaviour's. The
// result is null if no component was made or it has no managed instance, so callers check it.
template <typename T>
T* AddScript(GameObject& gameObject, ScriptingClassPtr klass)
{
    Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
    if (component == nullptr)
        return nullptr;
    auto& behaviour = static_cast<MonoBehaviour&>(*component);
    gameObject.AppendComponentPair(behaviour);
    behaviour.SetEnabled(true);
    SetScriptFromClass(behaviour.GetManagedReference(), behaviour, klass, nullptr);
    behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
    return reinterpret_cast<T*>(behaviour.GetInstance());
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{"VuruzEngine.UI.dll"};

bool EnsureScene()
{
    // The scene is built on the first call and the outcome is kept, so a failed start is not tried
    // again.
    static const bool ready = []
    {
        if (StartManagedBenchmarkRuntime("VuruzEngine.UI.dll") != nullptr)
            return false;
        SetIsPlaying(true);
        FinalizeEngineMessages();
        GameObject& row = CreateGameObject("Row", "RectTransform", nullptr);
        s_Scene.row = row.QueryComponent<RectTransform>();
        s_Scene.row->SetSizeDelta(Vector2f(kRowWidth, kRowHeight));
        auto* group = AddScript<VuruzEngine_UI_HorizontalLayoutGroup>(row, VO2ROD_CLASS(VuruzEngine_UI_HorizontalLayoutGroup));
        if (group == nullptr)
            return false;
        // The fields are written directly and not through setters; the benchmark forces the
        // rebuild itself.
        group->base.m_Spacing = kSpacing;
        // With expansion off, the children stay between minimum and preferred size, which is what
        // the plain loop computes.
        group->base.m_ChildForceExpandWidth = false;
        group->base.m_ChildForceExpandHeight = false;
        for (int i = 0; i < kChildren; ++i)
        {
            GameObject& child = CreateGameObject("Child", "RectTransform", nullptr);
            RectTransform* rect = child.QueryComponent<RectTransform>();
            rect->SetParent(s_Scene.row, false);
            auto* element = AddScript<VuruzEngine_UI_LayoutElement>(child, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
            if (element == nullptr)
                return false;
            element->m_MinWidth = MinWidthOf(i);
            element->m_PreferredWidth = PreferredWidthOf(i);
            element->m_PreferredHeight = PreferredHeightOf(i);
            // Children are stored in the order of i, so the last entry can be checked against
            // MinWidthOf(kChildren - 1).
            s_Scene.children.push_back(rect);
        }
        return true;
    }();
    return ready;
}

// The row is narrower than its preferred width, so every child is shrunk from preferred towards min.
void BM_HorizontalGroupLayoutPass(benchmark::State& state)
{
    if (!EnsureScene())
        return state.SkipWithError("scripting start-up");
    // The wrapper is fetched once, outside the timing.
    auto* row = reinterpret_cast<VuruzEngine_RectTransform*>(GetOrCreateScriptingWrapper(s_Scene.row));
    for (auto _ : state)
        LayoutRebuilder_ForceRebuildLayoutImmediate(row);
    state.SetItemsProcessed(state.iterations() * kChildren);
    // Child 999 has minimum 15 and preferred 29, and the plain loop's formula gives it about 20.8.
    // The 0.001 allows for float rounding at the minimum.
    if (s_Scene.children.back()->GetSizeDelta().x <= MinWidthOf(kChildren - 1) - 0.001f)
        state.SkipWithError("the last child was not laid out");
}
BENCHMARK(BM_HorizontalGroupLayoutPass)->Unit(benchmark::kMicrosecond);

struct Placement
{
    float x, width, y, height;
};

// The arrays are filled before the timing, so the loop measures just the arithmetic: one pass for
// the totals, one for the placements.
void BM_PlainLayoutLoop(benchmark::State& state)
{
    std::vector<float> minWidth(kChildren), preferredWidth(kChildren), preferredHeight(kChildren);
    for (int i = 0; i < kChildren; ++i)
    {
        minWidth[i] = MinWidthOf(i);
        preferredWidth[i] = PreferredWidthOf(i);
        preferredHeight[i] = PreferredHeightOf(i);
    }
    std::vector<Placement> placed(kChildren);
    for (auto _ : state)
    {
        float totalMin = 0.0f;
        float totalPreferred = 0.0f;
        for (int i = 0; i < kChildren; ++i)
        {
            totalMin += minWidth[i] + kSpacing;
            totalPreferred += std::max(minWidth[i], preferredWidth[i]) + kSpacing;
        }
        // Each child added a gap but 1,000 children have 999, so one is taken off again. The
        // totals come to 14,995 and 26,993.
        totalMin -= kSpacing;
        totalPreferred -= kSpacing;
        // The share of the way from minimum to preferred that the row can afford: (20,000 -
        // 14,995) / (26,993 - 14,995) is about 0.417. The clamp gives 1 for a row with room to
        // spare and 0 for one below the minimum total. The division needs the totals to differ,
        // which the size functions ensure.
        const float lerp = std::clamp((kRowWidth - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
        float x = 0.0f;
        for (int i = 0; i < kChildren; ++i)
        {
            const float preferred = std::max(minWidth[i], preferredWidth[i]);
            // Child 0 gets 10 + 10 * 0.417, about 14.17, so child 1 starts at about 16.17 after
            // the gap. Over all children the widths and gaps fill the 20,000.
            const float width = minWidth[i] + (preferred - minWidth[i]) * lerp;
            // Preferred heights are 30 to 34, below the row's 40, so each child gets its preferred
            // height.
            const float height = std::clamp(kRowHeight, 0.0f, preferredHeight[i]);
            placed[i] = Placement{x, width, 0.0f, height};
            x += width + kSpacing;
        }
        benchmark::DoNotOptimize(placed.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_PlainLayoutLoop)->Unit(benchmark::kMicrosecond);
} // namespace
