// A text of 1,000 characters populated into its vertex helper against the managed text generator
// alone, populating the same string with the same settings and fetching its vertices: the difference
// is the text's own work (settings, scaling and quads). Each iteration invalidates the generator so
// the layout runs again.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Tests/Fixtures/Text/DejaVuFontObject.h"
#include "UI/Core/VertexHelper.h"
#include "UI/Text/Text.h"

namespace
{
struct Scene
{
    VuruzEngine_UI_Text* text = nullptr;
    VuruzEngine_UI_VertexHelper* vh = nullptr;
    VuruzEngine_TextGenerator* generator = nullptr;
};

const char* s_Failure = "start-up";

Scene* Fail(const char* step)
{
    s_Failure = step;
    return nullptr;
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{"VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll"};

Scene* EnsureScene()
{
    static Scene* scene = []() -> Scene*
    {
        if (const char* failed = StartManagedBenchmarkRuntime(
                {"VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll", "VuruzEngine.UI.dll"}))
            return Fail(failed);
        SetIsPlaying(true);
        FinalizeEngineMessages();
        std::vector<int32_t> objects;
        TextRendering::Font* native = NewFontObject(16, true, objects);
        if (native == nullptr)
            return Fail("the DejaVu font file");
        VuruzEngine_Font* font = ManagedFontOf(*native);
        GameObject& gameObject = CreateGameObject("Text", "RectTransform", "CanvasRenderer", nullptr);
        gameObject.QueryComponent<RectTransform>()->SetSizeDelta(Vector2f(800.0f, 600.0f));
        Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
        if (component == nullptr)
            return Fail("the behaviour");
        auto& behaviour = static_cast<MonoBehaviour&>(*component);
        gameObject.AppendComponentPair(behaviour);
        behaviour.SetEnabled(true);
        SetScriptFromClass(behaviour.GetManagedReference(), behaviour, VO2ROD_CLASS(VuruzEngine_UI_Text), nullptr);
        behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
        auto* made = new Scene();
        made->text = reinterpret_cast<VuruzEngine_UI_Text*>(behaviour.GetInstance());
        if (made->text == nullptr)
            return Fail("the text component");
        std::string content;
        while (content.size() < 1000)
            content += "The quick brown fox jumps over the lazy dog. ";
        content.resize(1000);
        Text_set_font(made->text, font);
        Text_set_text(made->text, scripting_string_new(content.c_str()));
        made->vh = VertexHelper_New();
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(made->vh), true);
        made->generator =
            reinterpret_cast<VuruzEngine_TextGenerator*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_TextGenerator)));
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(made->generator), true);
        TextGenerator_ctor(made->generator, 1000);
        return made;
    }();
    return scene;
}

void BM_TextPopulation1000Characters(benchmark::State& state)
{
    Scene* scene = EnsureScene();
    if (scene == nullptr)
        return state.SkipWithError(s_Failure);
    Text_OnPopulateMesh(scene->text, scene->vh);
    for (auto _ : state)
    {
        TextGenerator_Invalidate(Text_get_textGenerator(scene->text));
        Text_OnPopulateMesh(scene->text, scene->vh);
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = VertexHelper_get_currentVertexCount(scene->vh);
}
BENCHMARK(BM_TextPopulation1000Characters);

void BM_ManagedTextGeneratorAlone1000Characters(benchmark::State& state)
{
    Scene* scene = EnsureScene();
    if (scene == nullptr)
        return state.SkipWithError(s_Failure);
    VuruzEngine_RectTransform* rect = Graphic_get_rectTransform(&scene->text->base.base);
    const VuruzEngine_Rect r = RectTransform_get_rect(rect);
    const VuruzEngine_TextGenerationSettings settings =
        Text_GetGenerationSettings(scene->text, VuruzEngine_Vector2{r.width, r.height});
    ScriptingString* content = Text_get_text(scene->text);
    for (auto _ : state)
    {
        TextGenerator_Invalidate(scene->generator);
        benchmark::DoNotOptimize(TextGenerator_Populate(scene->generator, content, settings));
        benchmark::DoNotOptimize(TextGenerator_get_verts(scene->generator));
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = List_get_Count(TextGenerator_get_verts(scene->generator));
}
BENCHMARK(BM_ManagedTextGeneratorAlone1000Characters);
} // namespace
