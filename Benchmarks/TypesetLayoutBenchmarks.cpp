// The layout pass against the least work that walks the same text: a 1,000-character text wrapped in
// a 400-wide box regenerated, against a loop that looks up each glyph in the font's table and sums
// the advances; what a repeated regeneration allocates (managed bytes and engine heap blocks, goal
// 0); the mesh upload of the result against memcpy of its four vertex arrays.
#include <benchmark/benchmark.h>
#include <gc/gc.h>
#include <cstring>
#include <string>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Tests/Fixtures/Allocator/HeapAllocationCounter.h"
#include "Tests/Fixtures/Typeset/LayoutText.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Typeset/MeshInfo.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextLayout.h"
#include "Typeset/TypesetImage.h"

namespace
{
constexpr int32_t kCharacters = 1000;

std::vector<int32_t> s_Made;

std::u16string Words()
{
    static const char16_t* const kWords[] = {u"lorem", u"ipsum", u"dolor", u"sit", u"amet", u"consectetur",
                                             u"adipiscing", u"elit", u"sed", u"do", u"eiusmod", u"tempor"};
    std::u16string text;
    for (int32_t i = 0; text.size() < static_cast<size_t>(kCharacters); ++i)
    {
        text += kWords[i % 12];
        text += u' ';
    }
    text.resize(kCharacters);
    return text;
}

struct Setup
{
    Typeset_TYP_FontAsset* font;
    Typeset_TYP_Text* text;
    std::u16string content;
};

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_TYPESET_IMAGE};

Setup* Ready()
{
    static Setup* ready = []() -> Setup*
    {
        if (StartManagedBenchmarkRuntime(VUZ_TYPESET_IMAGE) != nullptr)
            return nullptr;
        static Setup setup;
        setup.font = MakeSyntheticFont("Body", s_Made);
        setup.text = NewDetachedLayoutText(setup.font, 400.0f, 100000.0f);
        setup.content = Words();
        LayOutText(setup.text, setup.content.data(), static_cast<int32_t>(setup.content.size()));
        return &setup;
    }();
    return ready;
}

Setup* ReadyOrSkip(benchmark::State& state)
{
    Setup* setup = Ready();
    if (setup == nullptr)
        state.SkipWithError("runtime did not start");
    return setup;
}

// As a regeneration starts the pass, without parsing again.
void Regenerate(Typeset_TYP_Text* text)
{
    text->m_autoSizeIterationCount = 0;
    text->m_isTextTruncated = false;
    TYP_Text_GenerateTextMesh(text);
}

void BM_RegenerateWrappedText_Engine(benchmark::State& state)
{
    Setup* setup = ReadyOrSkip(state);
    if (setup == nullptr)
        return;
    Typeset_TYP_Text* text = setup->text;
    for (auto _ : state)
        Regenerate(text);
    state.counters["lines"] = static_cast<double>(text->m_textInfo->lineCount);
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_RegenerateWrappedText_Engine)->Unit(benchmark::kMicrosecond);

void BM_RegenerateWrappedText_AdvanceSum(benchmark::State& state)
{
    Setup* setup = ReadyOrSkip(state);
    if (setup == nullptr)
        return;
    TYP_GlyphDictionary* glyphs = TYP_FontAsset_get_characterDictionary(setup->font);
    const std::u16string& content = setup->content;
    for (auto _ : state)
    {
        float pen = 0.0f;
        for (char16_t c : content)
        {
            Typeset_TYP_FontGlyph* glyph = nullptr;
            if (Dictionary_TryGetValue(glyphs, static_cast<int32_t>(c), &glyph))
                pen += glyph->base.xAdvance * glyph->base.scale;
        }
        benchmark::DoNotOptimize(pen);
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_RegenerateWrappedText_AdvanceSum)->Unit(benchmark::kMicrosecond);

// The same regeneration 100 times under both counters.
void BM_RegenerateWrappedText_Allocations(benchmark::State& state)
{
    Setup* setup = ReadyOrSkip(state);
    if (setup == nullptr)
        return;
    // The counter sees the engine heap only once the memory manager routes its labels: without it
    // the counter is blind and reads -1 a pass.
    HeapAllocationCounter::InstallMemoryManager();
    Typeset_TYP_Text* text = setup->text;
    Regenerate(text);
    double managed = 0.0, blocks = 0.0;
    for (auto _ : state)
    {
        HeapAllocationCounter counter;
        const size_t before = GC_get_total_bytes();
        for (int32_t i = 0; i < 100; ++i)
            Regenerate(text);
        managed += static_cast<double>(GC_get_total_bytes() - before);
        blocks += static_cast<double>(counter.GetCount());
    }
    state.counters["managedBytes"] = managed;
    state.counters["heapBlocks"] = blocks;
}
BENCHMARK(BM_RegenerateWrappedText_Allocations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UploadMesh_Engine(benchmark::State& state)
{
    Setup* setup = ReadyOrSkip(state);
    if (setup == nullptr)
        return;
    Typeset_TYP_Text* text = setup->text;
    Regenerate(text);
    for (auto _ : state)
        TYP_Text_UploadMeshInfos(text);
    state.counters["vertices"] = static_cast<double>(TYP_TextInfo_Meshes(text->m_textInfo)[0].vertexCount);
}
BENCHMARK(BM_UploadMesh_Engine)->Unit(benchmark::kMicrosecond);

void BM_UploadMesh_Memcpy(benchmark::State& state)
{
    Setup* setup = ReadyOrSkip(state);
    if (setup == nullptr)
        return;
    const Typeset_TYP_MeshInfo& mesh = TYP_TextInfo_Meshes(setup->text->m_textInfo)[0];
    ScriptingArray* arrays[4] = {mesh.vertices, mesh.uvs, mesh.uvs2, mesh.colors};
    const size_t sizes[4] = {sizeof(VuruzEngine_Vector3), sizeof(VuruzEngine_Vector2), sizeof(VuruzEngine_Vector2),
                             sizeof(VuruzEngine_Color32)};
    std::vector<char> targets[4];
    for (int32_t k = 0; k < 4; ++k)
        targets[k].resize(arrays[k]->length * sizes[k]);
    for (auto _ : state)
    {
        for (int32_t k = 0; k < 4; ++k)
            std::memcpy(targets[k].data(), ScriptingArrayElements(arrays[k]), targets[k].size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UploadMesh_Memcpy)->Unit(benchmark::kMicrosecond);
} // namespace
