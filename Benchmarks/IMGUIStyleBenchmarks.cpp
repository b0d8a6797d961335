// A panel of 100 styled boxes drawn through the GUI style (look selection, pixel alignment, clip
// matrix, background and content) next to the same 100 textured quads drawn directly; and a stable
// pass of 1,000 control ids next to reading the same entries from a std::vector.
#include <benchmark/benchmark.h>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Modules/IMGUI/ControlIDList.h"
#include "Modules/IMGUI/GUIContent.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"

namespace
{
constexpr int kControls = 100;

// The object model, a recording device and the two GUI shaders, made once for the program.
struct GUIWorld
{
    GUIWorld()
    {
        // The object model has to be up before the shader mapper and texture are produced below.
        StartBenchmarkEngine(EngineStart::kMessages);
        device.recordCalls = false;
        device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        // Let go of the device unless a later file installed its own.
        AtBenchmarkObjectModelRelease(
            [device = GetUncheckedGfxDevice()]
            {
                if (GetUncheckedGfxDevice() == device)
                    SetGfxDevice(nullptr);
                if (GetUncheckedRealGfxDevice() == device)
                    SetRealGfxDevice(nullptr);
            });
        SetMetalGpuProgramFactory(&MakeEmptyGpuProgram);
        InitializePassApplication();
        // The context must exist before the script mapper is stored in it. Here this is done
        // explicitly, because this world starts the object model without the managed runtime.
        InitializeManagerContext();
        ScriptMapper* mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper);
        for (const char* name : {"Hidden/Internal-GUITexture", "Hidden/Internal-GUITextureClip"})
            mapper->AddShader(MakePlainTestShader(name, 1).GetInstanceID(), core::string(name));
        Object* object =
            Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
        object->ResetFields();
        texture = static_cast<Texture2D*>(object);
        texture->InitTexture(16, 16, kTexFormatRGBA32);
        // The style refers to its background by instance id, not by pointer. Only the normal look
        // is given one, and the draw flags used below select that look.
        style.m_States[GUIStyle::kNormal].background = texture->GetInstanceID();
        style.m_Offsets[GUIStyle::kBorder] = RectOffset{4, 4, 4, 4};
        // Two units of padding on each side leave 116 by 16 of a 120 by 20 box for the content.
        style.m_Offsets[GUIStyle::kPadding] = RectOffset{2, 2, 2, 2};
        // The event type is set before the state and the clip state receive the event. The clip
        // state then stays begun, so the draw benchmarks can call Draw without opening a pass of
        // their own.
        event.m_Type = kGUIEventRepaint;
        state.SetEvent(&event);
        state.m_CanvasGUIState.m_GUIClipState.BeginOnGUI(event);
    }

    RecordingGfxDevice device;
    Texture2D* texture = nullptr;
    GUIStyle style;
    GUIState state{0};
    GUIEvent event{0};
};

// Built on first use and never deleted, so pointers to its members, such as the device, the event
// and the texture, stay valid for the engine.
GUIWorld& World()
{
    static GUIWorld* world = new GUIWorld();
    return *world;
}

// Places controls in 20 rows, 22 units apart, leaving a gap of 2. Control 19 is at y 428 and
// control 20 is back at y 10, so 100 controls lie five deep on the same rows.
Rectf ControlRect(int i)
{
    return Rectf{10.0f, 10.0f + 22.0f * static_cast<float>(i % 20), 120.0f, 20.0f};
}

void BM_GUIStyleDrawPanel(benchmark::State& s)
{
    GUIWorld& world = World();
    // Content and flags are built once outside the loop, so only the drawing is timed.
    const GUIContent content;
    const GUIStyleDrawFlags flags{false, false, false, false};
    for (auto _ : s)
        for (int i = 0; i < kControls; ++i)
            world.style.Draw(world.state, ControlRect(i), content, flags);
    s.SetItemsProcessed(s.iterations() * kControls);
}
BENCHMARK(BM_GUIStyleDrawPanel);

// Uses the same rectangles, texture and borders as the styled panel, so the difference between the
// two times is the cost of the style layer. The unnamed namespace keeps this function apart from
// its namesake in the layout benchmarks.
void BM_DrawGUITextureAlone(benchmark::State& s)
{
    GUIWorld& world = World();
    Material* material = GetGUIClipMaterial();
    const ColorRGBA32 white(255, 255, 255, 255);
    for (auto _ : s)
        for (int i = 0; i < kControls; ++i)
            DrawGUITexture(ControlRect(i), world.texture, 4, 4, 4, 4, white, material, -1);
    s.SetItemsProcessed(s.iterations() * kControls);
}
BENCHMARK(BM_DrawGUITextureAlone);

constexpr int kIDs = 1000;

void BM_GetControlIDStablePass(benchmark::State& s)
{
    GUIWorld& world = World();
    // The list outlives the iterations: the first pass adds the entries, and later passes ask with
    // the same hints in the same order and can find them again.
    ControlIDList list;
    const Rectf rect{0, 0, 10, 10};
    int64_t sum = 0;
    for (auto _ : s)
    {
        // Each iteration begins a new pass over the list, so the search starts from its beginning
        // again.
        world.state.BeginOnGUI(list);
        for (int i = 0; i < kIDs; ++i)
            sum += world.state.GetControlID(i & 7, 2, rect, false);
        world.state.EndOnGUI();
    }
    benchmark::DoNotOptimize(sum);
    // Shows whether the pass was stable: the count stays at 1,000 if later passes reuse the
    // entries, and grows with the iterations if they do not.
    s.counters["entries"] = static_cast<double>(list.GetEntryCount());
    s.SetItemsProcessed(s.iterations() * kIDs);
}
BENCHMARK(BM_GetControlIDStablePass);

void BM_VectorReadsOfTheSameEntries(benchmark::State& s)
{
    std::vector<ControlIDEntry> entries(kIDs);
    // Entry 9, for example, gets hint 1 and id 10, the same hint pattern as the requests above.
    for (int i = 0; i < kIDs; ++i)
        entries[i] = ControlIDEntry{i & 7, i + 1, 0, Rectf{0, 0, 0, 0}};
    int64_t sum = 0;
    for (auto _ : s)
    {
        // The hint comparison stands in for the matching step of a look-up. It holds for every
        // entry here, so each pass adds 500,500.
        for (int i = 0; i < kIDs; ++i)
            sum += entries[i].hint == (i & 7) ? entries[i].id : 0;
        benchmark::DoNotOptimize(sum);
    }
    s.SetItemsProcessed(s.iterations() * kIDs);
}
BENCHMARK(BM_VectorReadsOfTheSameEntries);
} // namespace
