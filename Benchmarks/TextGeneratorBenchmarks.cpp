/*
 * Times the managed text generator in two states: asked again with unchanged input, and forced to
 * lay the text out anew. Both benchmarks go through Start, which sets up the runtime and one
 * shared font a single time, and then through NewGenerator, which gives each run its own
 * generator, string and settings. A failed start is remembered with the name of its step, and the
 * benchmarks report it as skipped.
 */
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Modules/TextRendering/Public/Font.h"
#include "Platform/VO2ROD/ClassRegistry.h"
#include "Platform/VO2ROD/MetadataFile.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingImage.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

// A managed text generator asked again for what it laid out last (the cache hit every unchanged
// UI text takes each frame) against a population of the same text through the engine.
namespace
{
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The step to report when Start returns false. Fail overwrites it, and it stays readable for later
// benchmarks because the start is not tried again.
const char* s_Failure = "start-up";
VuruzEngine_Font* s_Font = nullptr;

bool Fail(const char* step)
{
    s_Failure = step;
    return false;
}

// The runtime with the engine's internal calls and one dynamic DejaVu font with its managed wrapper.
bool Start()
{
    static const bool started = []
    {
        if (const char* failure = StartManagedBenchmarkRuntime())
            return Fail(failure);
        // The font and its texture are made without a scene or an asset file, so the fields that
        // layout needs are filled in by hand. AwakeFromLoad comes after them because it works on
        // what the object holds by then.
        Object* object = Produce(&TypeRecords::Font, &TypeRecords::Font, 0, kMemFont, kCreateObjectDefault);
        object->ResetFields();
        TextRendering::Font& font = *static_cast<TextRendering::Font*>(object);
        Object* texture = Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemFont, kCreateObjectDefault);
        texture->ResetFields();
        font.m_Texture = static_cast<Texture2D*>(texture);
        font.m_FontSize = 16;
        TextRendering::FontImpl& impl = font.GetImpl();
        impl.m_ConvertCase = TextRendering::Font::kDynamicFont;
        std::ifstream in(kFontFile, std::ios::binary);
        const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The font takes the whole file's bytes, which makes it independent of the local buffer
        // that goes away at the end of this initializer.
        impl.m_FontData.assign(data.data(), data.data() + data.size());
        impl.m_FontNames.push_back(core::string("DejaVu Sans"));
        font.AwakeFromLoad(kAwakeFromLoadDidLoad);
        s_Font = reinterpret_cast<VuruzEngine_Font*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Font)));
        // Ties the managed object to the native font, so that settings naming s_Font lead back to
        // it.
        BindScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(s_Font), &font);
        // The handle is never released: the settings of each generator point at this one object
        // until the program ends.
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(s_Font), true);
        return true;
    }();
    return started;
}

// What one Populate call takes. The two managed pointers are plain copies; the handles taken in
// NewGenerator are what keeps the objects alive.
struct Generator
{
    VuruzEngine_TextGenerator* generator;
    ScriptingString* text;
    VuruzEngine_TextGenerationSettings settings;
};

Generator NewGenerator()
{
    Generator g;
    g.generator =
        reinterpret_cast<VuruzEngine_TextGenerator*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_TextGenerator)));
    // Taken before the constructor and the string's allocation run, since either may set off a
    // collection while the generator is referenced only from native code.
    scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(g.generator), true);
    TextGenerator_ctor(g.generator);
    g.text = scripting_string_new("The quick brown fox jumps over the lazy dog, twice: the quick brown fox.");
    scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(g.text), true);
    // Settings not named below stay zero, and the same struct goes into each call, so nothing
    // differs between two populations.
    std::memset(&g.settings, 0, sizeof(g.settings));
    g.settings.font = s_Font;
    g.settings.color = VuruzEngine_Color{0, 0, 0, 1};
    g.settings.fontSize = 16;
    g.settings.scaleFactor = 1;
    g.settings.lineSpacing = 1;
    g.settings.generationExtents = VuruzEngine_Vector2{200, 100};
    return g;
}

void BM_ManagedTextGeneratorCacheHit(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    Generator g = NewGenerator();
    // This population fills the cache, untimed, so that already the first timed call is a hit. The
    // count is checked too, because a layout with next to no characters would give a fast but
    // meaningless figure.
    if (!TextGenerator_Populate(g.generator, g.text, g.settings) || TextGenerator_get_characterCount(g.generator) < 2)
    {
        state.SkipWithError("the first population failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(TextGenerator_Populate(g.generator, g.text, g.settings));
}
BENCHMARK(BM_ManagedTextGeneratorCacheHit);

void BM_ManagedTextGeneratorPopulate(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    Generator g = NewGenerator();
    for (auto _ : state)
    {
        // Drops the remembered result; without it each call after the first would be the cache hit
        // that the other benchmark times. The cost of invalidating is part of the figure.
        TextGenerator_Invalidate(g.generator);
        benchmark::DoNotOptimize(TextGenerator_Populate(g.generator, g.text, g.settings));
    }
}
BENCHMARK(BM_ManagedTextGeneratorPopulate);
} // namespace
