// Measuring a cached text through the GUI style (font look-up, padded rectangle, UTF-16 conversion and
// the layout cache's search) next to asking the text engine's cache for the same layout directly, and
// the cursor position of an index through the style next to the text engine's own answer.
#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Modules/IMGUI/GUIContent.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/FontImpl.h"
#include "Modules/TextRendering/Public/TextMeshGenerator.h"
#include "Modules/TextRendering/Public/TextMeshGeneratorCache.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Keep this plain ASCII: the constructor widens it one char at a time into UTF-16 units, so its 25
// characters give 25 units. A multi-byte UTF-8 character would be split into several wrong units.
const char kText[] = "Developer panel: level 12";

// A DejaVu font as the GUI's default font over the text engine's cache, made once for the program.
struct TextWorld
{
    TextWorld()
    {
        StartBenchmarkEngine(EngineStart::kClasses);
        // Or-ing adds the sample and linear bits to every format and leaves bits that are already
        // set alone.
        for (uint32_t& usage : GetGraphicsCapsForUpdate().formatUsage)
            usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
        // The engine gets the address of a member here, so this object has to stay where it was
        // built; World() keeps it in a static.
        SetGfxDevice(&device);
        // Let go of the device unless a later file installed its own.
        AtBenchmarkObjectModelRelease(
            [device = GetUncheckedGfxDevice()]
            {
                // The pointer captured at installation is compared with the current one, so a
                // device installed since then is left in place.
                if (GetUncheckedGfxDevice() == device)
                    SetGfxDevice(nullptr);
            });
        TextRendering::TextMeshGeneratorCache::Start();
        Object* object = Produce(&TypeRecords::Font, &TypeRecords::Font, 0, kMemFont, kCreateObjectDefault);
        object->ResetFields();
        font = static_cast<TextRendering::Font*>(object);
        Object* texture = Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
        texture->ResetFields();
        font->m_Texture = static_cast<Texture2D*>(texture);
        font->m_FontSize = 16;
        TextRendering::FontImpl& impl = font->GetImpl();
        impl.m_ConvertCase = TextRendering::Font::kDynamicFont;
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        // The extra parentheses around the first iterator make this a variable; without them the
        // line would parse as a function declaration.
        const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        impl.m_FontData.assign(data.data(), data.data() + data.size());
        impl.m_FontNames.push_back(core::string("DejaVu Sans"));
        // Size, font bytes and name are all filled in before this call, so the font wakes with its
        // data present.
        font->AwakeFromLoad(kAwakeFromLoadDidLoad);
        GUIStyle::SetDefaultFont(font);
        content.text = kText;
        for (const char* c = kText; *c != 0; ++c)
            units.push_back(static_cast<uint16_t>(*c));
    }

    // Looks the layout up anew on each call, passing the units prepared in the constructor, so no
    // UTF-16 conversion is counted in the direct benchmarks.
    TextRendering::TextMeshGenerator* Direct() const
    {
        return GetTextRenderingModule()->GetGenerator(units.data(), static_cast<int32_t>(units.size()), font, 0, 3, true,
                                                      true, ColorRGBA32(0, 0, 0, 255), 0, 0.0f, 16.0f, 1.0f, 1.0f, 0, 5);
    }

    RecordingGfxDevice device;
    TextRendering::Font* font = nullptr;
    GUIStyle style;
    GUIContent content;
    std::vector<uint16_t> units;
};

TextWorld& World()
{
    // Built on the first call by whichever benchmark runs first. Each benchmark calls World()
    // ahead of its loop, which keeps the set-up out of the measured time.
    static TextWorld world;
    return world;
}

void BM_StyleCalcSizeOfCachedText(benchmark::State& state)
{
    TextWorld& world = World();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.style.CalcSize(world.content));
}
BENCHMARK(BM_StyleCalcSizeOfCachedText);

void BM_TextEngineCachedLayout(benchmark::State& state)
{
    TextWorld& world = World();
    // Direct() stays inside the loop so that the cache look-up is timed along with reading the
    // bounds.
    for (auto _ : state)
        benchmark::DoNotOptimize(world.Direct()->GetBounds());
}
BENCHMARK(BM_TextEngineCachedLayout);

void BM_StyleCursorPixelPosition(benchmark::State& state)
{
    TextWorld& world = World();
    const Rectf rect{0, 0, 300, 20};
    // Index 9 falls just after "Developer", before the space. The text engine's cursor benchmark
    // uses the same rectangle and index, and the two must change together to stay comparable.
    for (auto _ : state)
        benchmark::DoNotOptimize(world.style.GetCursorPixelPosition(rect, world.content, 9));
}
BENCHMARK(BM_StyleCursorPixelPosition);

void BM_TextEngineCursorPosition(benchmark::State& state)
{
    TextWorld& world = World();
    const Rectf rect{0, 0, 300, 20};
    // Each iteration pays for the generator look-up as well as the cursor query.
    for (auto _ : state)
        benchmark::DoNotOptimize(GetTextRenderingModule()->GetCursorPosition(*world.Direct(), rect, 9));
}
BENCHMARK(BM_TextEngineCursorPosition);
} // namespace
