// The canvas text's regeneration against the world text's, both running the one layout pass on the
// same 1,000-character text wrapped in a 400-wide box (goal: canvas at most 1.2 x world); the canvas
// upload of the result (meshes and canvas renderers) against memcpy of its four vertex arrays. The
// texts live on the fixtures' overlay canvas and in the scene, as in the tests.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TypesetText.h"
#include "Typeset/TypesetUI.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

namespace
{
constexpr int32_t kCharacters = 1000;

// One round of the twelve words with their spaces is 77 characters, so the loop ends after 13
// rounds at 1,001 and the cut to 1,000 drops just the final space. With another kCharacters the
// cut may fall inside a word.
std::string Words()
{
    static const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur",
                                         "adipiscing", "elit", "sed", "do", "eiusmod", "tempor"};
    std::string text;
    for (int32_t i = 0; text.size() < static_cast<size_t>(kCharacters); ++i)
        text += std::string(kWords[i % 12]) + " ";
    text.resize(kCharacters);
    return text;
}

// The tests' set-up, kept for the whole run.
class Scene : public WorldTextTest
{
public:
    bool Start()
    {
        SetUp();
        // A fatal assertion in SetUp returns from SetUp alone, so its outcome has to be asked for
        // before the fixture is used.
        if (HasFatalFailure())
            return false;
        // Set before the texts are made, and equal so that both wrap at the same width; the height
        // is large enough not to limit 1,000 characters.
        m_Settings->canvasTextRectSize = VuruzEngine_Vector2{400.0f, 100000.0f};
        m_Settings->worldTextRectSize = VuruzEngine_Vector2{400.0f, 100000.0f};
        const std::string content = Words();
        world = NewWorldText(content.c_str());
        UI::Canvas& canvas = NewCanvas("Canvas", 0);
        GameObject& go = NewUIObject("Canvas Text", nullptr, &canvas.GetGameObject());
        canvas_ = reinterpret_cast<Typeset_TypesetUI*>(AddScript(go, VO2ROD_CLASS(Typeset_TypesetUI)));
        TYP_Text_set_text(&canvas_->base, scripting_string_new(content.c_str()));
        // Both texts are parsed and laid out once here. Regenerate repeats just the layout, so it
        // depends on this step.
        Typeset_ForceMeshUpdate(world);
        TypesetUI_RegenerateNow(canvas_);
        // The rates are reckoned from kCharacters, so a text that laid out another number of
        // characters must fail the start.
        return canvas_->base.m_textInfo->characterCount == kCharacters &&
               world->base.m_textInfo->characterCount == kCharacters;
    }
    // Google Test declares TestBody pure virtual; an empty body lets the fixture be made as a
    // plain object.
    void TestBody() override {}

    Typeset_Typeset* world = nullptr;
    Typeset_TypesetUI* canvas_ = nullptr;
};

Scene* Ready(benchmark::State& state)
{
    // The lambda runs on the first call and its result is kept even when null, so after a failed
    // start each benchmark skips without a second try. SkipWithError does not leave the caller's
    // function: callers must return on null.
    static Scene* scene = []() -> Scene*
    {
        static Scene made;
        return made.Start() ? &made : nullptr;
    }();
    if (scene == nullptr)
        state.SkipWithError("the scene did not start");
    return scene;
}

// As a regeneration starts the pass, without parsing again.
void Regenerate(Typeset_TYP_Text* text)
{
    // Reset before each pass, so that what the last one left in these fields does not carry over
    // into the next iteration.
    text->m_autoSizeIterationCount = 0;
    text->m_isTextTruncated = false;
    TYP_Text_GenerateTextMesh(text);
}

void BM_Regenerate_World(benchmark::State& state)
{
    Scene* scene = Ready(state);
    if (scene == nullptr)
        return;
    for (auto _ : state)
        Regenerate(&scene->world->base);
    state.counters["lines"] = static_cast<double>(scene->world->base.m_textInfo->lineCount);
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_Regenerate_World)->Unit(benchmark::kMicrosecond);

void BM_Regenerate_Canvas(benchmark::State& state)
{
    Scene* scene = Ready(state);
    if (scene == nullptr)
        return;
    for (auto _ : state)
        Regenerate(&scene->canvas_->base);
    state.counters["lines"] = static_cast<double>(scene->canvas_->base.m_textInfo->lineCount);
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_Regenerate_Canvas)->Unit(benchmark::kMicrosecond);

void BM_UploadCanvas_Engine(benchmark::State& state)
{
    Scene* scene = Ready(state);
    if (scene == nullptr)
        return;
    // One layout outside the timing gives the loop a finished result; each iteration then uploads
    // the same arrays.
    Regenerate(&scene->canvas_->base);
    for (auto _ : state)
        TypesetUI_UploadMeshes(scene->canvas_);
    state.counters["vertices"] =
        static_cast<double>(TYP_TextInfo_Meshes(scene->canvas_->base.m_textInfo)[0].vertexCount);
}
BENCHMARK(BM_UploadCanvas_Engine)->Unit(benchmark::kMicrosecond);

void BM_UploadCanvas_Memcpy(benchmark::State& state)
{
    Scene* scene = Ready(state);
    if (scene == nullptr)
        return;
    const Typeset_TYP_MeshInfo& info = TYP_TextInfo_Meshes(scene->canvas_->base.m_textInfo)[0];
    // The whole array is copied, whatever part of it vertexCount covers, at 12 + 8 + 8 + 4 = 32
    // bytes a vertex. The counter below is therefore the array's length, while the engine
    // benchmark reports vertexCount.
    const size_t n = static_cast<size_t>(info.vertices->length);
    std::vector<uint8_t> positions(n * 12), uvs(n * 8), uvs2(n * 8), colors(n * 4);
    for (auto _ : state)
    {
        std::memcpy(positions.data(), vo2rod_collections::Elements<VuruzEngine_Vector3>(info.vertices), n * 12);
        std::memcpy(uvs.data(), vo2rod_collections::Elements<VuruzEngine_Vector2>(info.uvs), n * 8);
        std::memcpy(uvs2.data(), vo2rod_collections::Elements<VuruzEngine_Vector2>(info.uvs2), n * 8);
        std::memcpy(colors.data(), vo2rod_collections::Elements<VuruzEngine_Color32>(info.colors), n * 4);
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = static_cast<double>(n);
}
BENCHMARK(BM_UploadCanvas_Memcpy)->Unit(benchmark::kMicrosecond);
} // namespace
