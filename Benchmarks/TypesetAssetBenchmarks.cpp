// Font asset searches and table builds against the C++ library's hash map doing the same look-ups
// and inserts: a glyph found in the third fallback (four tables asked), a font asset by name hash,
// and the glyph table of a 2,000-glyph font.
#include <benchmark/benchmark.h>
#include <unordered_map>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Tests/Fixtures/Typeset/SyntheticFonts.h"
#include "Typeset/FontSearch.h"
#include "Typeset/TextUtilities.h"
#include "Typeset/TypesetImage.h"

namespace
{
constexpr int32_t kCodes = 64;
// The searched codes are 0x4E00 to 0x4E3F. The other chain fonts start at 0x3000, 0x3100 and
// 0x3200 and the big font at 0x5000, so no two ranges overlap.
constexpr int32_t kFirstCode = 0x4E00;
constexpr int32_t kBigFontGlyphs = 2000;

// The fonts shared by the benchmarks. The hashes are stored in chain order, and each of them is a
// key of the dictionary.
struct Fonts
{
    Typeset_TYP_FontAsset* chain[4];
    Typeset_TYP_FontAsset* big;
    ManagedDictionary<int32_t, Typeset_TYP_FontAsset*>* byHash;
    std::vector<int32_t> hashes;
};

std::vector<int32_t> s_Made;

// Builds a text of consecutive codes. Each takes one UTF-16 unit, so the range must stay below
// 0x10000 and outside the surrogates.
std::u16string Run(int32_t first, int32_t count)
{
    std::u16string text;
    for (int32_t i = 0; i < count; ++i)
        text += static_cast<char16_t>(first + i);
    return text;
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{VUZ_TYPESET_IMAGE};

Fonts* EnsureFonts()
{
    // The set-up runs once and its result is kept, so after a failure each caller gets null and
    // must skip its benchmark.
    static Fonts* ready = []() -> Fonts*
    {
        if (StartManagedBenchmarkRuntime(VUZ_TYPESET_IMAGE) != nullptr)
            return nullptr;
        // Static, because its address is returned and used long after this lambda ends.
        static Fonts fonts;
        const char* names[4] = {"Main", "Fallback One", "Fallback Two", "Fallback Three"};
        for (int i = 0; i < 4; ++i)
        {
            // Only the last holds the searched codes; the others hold their own ranges.
            const int32_t first = i == 3 ? kFirstCode : 0x3000 + i * 0x100;
            fonts.chain[i] = MakeSyntheticFont(names[i], Run(first, kCodes), s_Made);
            TYP_FontAsset_ReadFontDefinition(fonts.chain[i]);
            if (i > 0)
                List_Add(fonts.chain[i - 1]->fallbackFontAssets, fonts.chain[i]);
        }
        // Its definition is not read here; the benchmark of the table build does that itself.
        fonts.big = MakeSyntheticFont("Big", Run(0x5000, kBigFontGlyphs), s_Made);
        fonts.byHash = Dictionary_New<int32_t, Typeset_TYP_FontAsset*>();
        for (Typeset_TYP_FontAsset* font : fonts.chain)
        {
            Dictionary_Add(fonts.byHash, font->base.hashCode, font);
            fonts.hashes.push_back(font->base.hashCode);
        }
        return &fonts;
    }();
    return ready;
}

void BM_FindGlyphInTheThirdFallback(benchmark::State& state)
{
    Fonts* fonts = EnsureFonts();
    if (fonts == nullptr)
        return state.SkipWithError("scripting start-up");
    Typeset_TYP_FontGlyph* glyph = nullptr;
    for (auto _ : state)
        for (int32_t i = 0; i < kCodes; ++i)
        {
            // The search starts at the main font, which lacks these codes, as do the first two
            // fallbacks. Each look-up therefore includes three misses before the hit.
            benchmark::DoNotOptimize(TYP_FontSearch_FindGlyph(fonts->chain[0], kFirstCode + i, &glyph));
            benchmark::DoNotOptimize(glyph);
        }
    if (glyph == nullptr)
        state.SkipWithError("the glyph was not found");
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_FindGlyphInTheThirdFallback);

void BM_UnorderedMapFindInTheFourthOfFourMaps(benchmark::State& state)
{
    std::unordered_map<int32_t, const void*> maps[4];
    for (int i = 0; i < 4; ++i)
        for (int32_t c = 0; c < kCodes; ++c)
            maps[i].emplace((i == 3 ? kFirstCode : 0x3000 + i * 0x100) + c, &maps[i]);
    const void* found = nullptr;
    for (auto _ : state)
        for (int32_t i = 0; i < kCodes; ++i)
            for (auto& map : maps)
            {
                auto it = map.find(kFirstCode + i);
                if (it != map.end())
                {
                    found = it->second;
                    // Leaves only the loop over the maps; the next code starts again at the first
                    // one.
                    break;
                }
            }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_UnorderedMapFindInTheFourthOfFourMaps);

// The font-asset map of the material references: a managed dictionary keyed by name hash.
void BM_FontAssetByNameHash(benchmark::State& state)
{
    Fonts* fonts = EnsureFonts();
    if (fonts == nullptr)
        return state.SkipWithError("scripting start-up");
    Typeset_TYP_FontAsset* font = nullptr;
    // One pass looks up all four fonts, which is why the item count is multiplied by the number of
    // hashes.
    for (auto _ : state)
        for (int32_t hash : fonts->hashes)
        {
            Dictionary_TryGetValue(fonts->byHash, hash, &font);
            benchmark::DoNotOptimize(font);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fonts->hashes.size()));
}
BENCHMARK(BM_FontAssetByNameHash);

void BM_UnorderedMapFindByNameHash(benchmark::State& state)
{
    Fonts* fonts = EnsureFonts();
    if (fonts == nullptr)
        return state.SkipWithError("scripting start-up");
    std::unordered_map<int32_t, Typeset_TYP_FontAsset*> map;
    for (Typeset_TYP_FontAsset* font : fonts->chain)
        map.emplace(font->base.hashCode, font);
    for (auto _ : state)
        for (int32_t hash : fonts->hashes)
            benchmark::DoNotOptimize(map.find(hash)->second);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fonts->hashes.size()));
}
BENCHMARK(BM_UnorderedMapFindByNameHash);

void BM_ReadFontDefinitionOf2000Glyphs(benchmark::State& state)
{
    Fonts* fonts = EnsureFonts();
    if (fonts == nullptr)
        return state.SkipWithError("scripting start-up");
    for (auto _ : state)
    {
        // Reads the same font again on each pass, so the time covers the whole definition read,
        // not just the insertion into the dictionary.
        TYP_FontAsset_ReadFontDefinition(fonts->big);
        benchmark::DoNotOptimize(fonts->big->characterDictionary);
    }
    // Only a lower bound: a table with more than the 2,000 given glyphs is accepted.
    if (Dictionary_get_Count(fonts->big->characterDictionary) < kBigFontGlyphs)
        state.SkipWithError("the table is short");
    state.SetItemsProcessed(state.iterations() * kBigFontGlyphs);
}
BENCHMARK(BM_ReadFontDefinitionOf2000Glyphs);

void BM_UnorderedMapFillOf2000Glyphs(benchmark::State& state)
{
    Fonts* fonts = EnsureFonts();
    if (fonts == nullptr)
        return state.SkipWithError("scripting start-up");
    // The glyph pointers are copied out before timing, so the managed list accessors do not count
    // towards the map's cost.
    std::vector<Typeset_TYP_FontGlyph*> glyphs;
    for (int32_t i = 0; i < List_get_Count(fonts->big->glyphList); ++i)
        glyphs.push_back(List_get_Item(fonts->big->glyphList, i));
    for (auto _ : state)
    {
        // A new map per pass, with no space reserved: the time includes its growth from empty and
        // its destruction at the end of the pass.
        std::unordered_map<int32_t, Typeset_TYP_FontGlyph*> table;
        for (Typeset_TYP_FontGlyph* glyph : glyphs)
            table.emplace(static_cast<int32_t>(glyph->base.id), glyph);
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * kBigFontGlyphs);
}
BENCHMARK(BM_UnorderedMapFillOf2000Glyphs);
} // namespace
