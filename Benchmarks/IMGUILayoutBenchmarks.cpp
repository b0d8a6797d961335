// A managed automatic-layout panel of 100 buttons (the layout event plus the repaint event) next to
// the 100 textured quads its repaint comes down to; and a stable pass of 1,000 managed control-id
// requests next to reading the same ids from a std::vector.
#include <benchmark/benchmark.h>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Modules/IMGUI/ControlIDList.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/IMGUI/IMGUIModule.h"
#include "Modules/IMGUI/SharedGUIState.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUILayout.h"
#include "VuruzEngine/IMGUIModule/GUISkin.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"

namespace
{
constexpr int kControls = 100;
constexpr int kIDs = 1000;
constexpr int32_t kInstanceID = 77;

// Supplies the panel's skin to the module interface. It holds a GC handle rather than a pointer
// and resolves it at each call; the handle is zero until PanelWorld has made the skin.
class SkinnedModule : public IMGUIModule
{
public:
    ScriptingObjectPtr GetDefaultGUISkin() override { return scripting_gchandle_get_target(skin); }
    uint32_t skin = 0;
};

// The managed runtime, a recording device, the clip shader and a skin whose buttons have a
// textured background, made once for the program.
struct PanelWorld
{
    // Stops at the first failure with a message in error, leaving the later members unset.
    // Benchmarks must therefore test error before using anything else.
    PanelWorld()
    {
        if (const char* failed = StartManagedBenchmarkRuntime())
        {
            error = failed;
            return;
        }
        // Call recording is off, so the device does not spend time and memory on a log during the
        // timed loops.
        device.recordCalls = false;
        device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        SetMetalGpuProgramFactory(&MakeEmptyGpuProgram);
        InitializePassApplication();
        ScriptMapper* mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper);
        // Both shader names are mapped to plain test shaders before any drawing is done.
        for (const char* name : {"Hidden/Internal-GUITexture", "Hidden/Internal-GUITextureClip"})
            mapper->AddShader(MakePlainTestShader(name, 1).GetInstanceID(), core::string(name));
        Object* object = Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
        object->ResetFields();
        texture = static_cast<Texture2D*>(object);
        texture->InitTexture(16, 16, kTexFormatRGBA32);

        SetIIMGUI(&module);
        CreateGUIStateForDisplay(0);
        Event_Internal_MakeMasterEventCurrent(0);
        // Keeps the native event behind the current managed one, so Pass can change its type in
        // place and managed code sees the change.
        event = reinterpret_cast<GUIEvent*>(Event_get_current()->m_Ptr);
        // The skin's native object first, then its managed constructor, as a loaded skin is made.
        Object* native = Produce(&TypeRecords::MonoBehaviour, &TypeRecords::MonoBehaviour, 0, kMemBaseObject,
                                 kCreateObjectDefault);
        ScriptingObject* wrapper = scripting_object_new(VO2ROD_CLASS(VuruzEngine_GUISkin));
        BindScriptingWrapper(wrapper, native);
        ScriptingExceptionPtr exception = nullptr;
        scripting_method_invoke(scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_GUISkin), ".ctor", 0),
                                wrapper, nullptr, &exception);
        // The constructor is invoked through the runtime, so a managed exception comes back in
        // this variable and has to be checked here.
        if (exception != nullptr)
        {
            error = "no skin";
            return;
        }
        VuruzEngine_GUISkin* made = reinterpret_cast<VuruzEngine_GUISkin*>(wrapper);
        // The handle keeps the skin reachable for the collector, since the module holds no other
        // reference to it.
        module.skin = scripting_gchandle_new(&made->base.base.header, false);
        GUISkin_Apply(made);
        // Changes the native style behind the skin's button slot, so the managed buttons drawn
        // with this skin pick up the background and sizes set below.
        GUIStyle& button = *reinterpret_cast<GUIStyle*>(GUISkin_GetSlot(made, kSkinButton)->m_Ptr);
        button.m_States[GUIStyle::kNormal].background = texture->GetInstanceID();
        // Four texels on each side of the 16 by 16 texture leave an 8 by 8 centre. The direct quad
        // benchmark passes the same borders.
        button.m_Offsets[GUIStyle::kBorder] = RectOffset{4, 4, 4, 4};
        // The fixed size of 120 by 20 matches the quads of BM_DrawGUITextureAlone, so both cover
        // the same area per control.
        button.m_FixedWidth = 120.0f;
        button.m_FixedHeight = 20.0f;
        text = scripting_gchandle_new(reinterpret_cast<ScriptingObject*>(scripting_string_new("Button")), false);
    }

    // Runs the body as one GUI event. The type is set first because the clip state reads the event
    // when it begins. The begin and end calls nest: GUI state, clip state, then GUI utility,
    // closed in the reverse order. The ids list is the same for every pass, which lets control ids
    // persist from one pass to the next.
    template <typename Body> void Pass(int64_t type, int32_t layout, const Body& body)
    {
        event->m_Type = type;
        GUIState& state = *GetGUIStateForDisplay(0);
        state.BeginOnGUI(ids);
        state.m_CanvasGUIState.m_GUIClipState.BeginOnGUI(*event);
        GUIUtility_BeginGUI(0, kInstanceID, layout);
        body();
        GUIUtility_EndGUI(layout);
        state.m_CanvasGUIState.m_GUIClipState.EndOnGUI(*event);
        state.EndOnGUI();
    }

    // Null once the world is ready, otherwise the reason for skipping the benchmarks.
    const char* error = nullptr;
    RecordingGfxDevice device;
    SkinnedModule module;
    Texture2D* texture = nullptr;
    GUIEvent* event = nullptr;
    ControlIDList ids;
    uint32_t text = 0;
};

// The world is allocated once and never deleted, so the device, module and texture registered with
// the engine stay valid until the process ends.
PanelWorld& World()
{
    static PanelWorld* world = new PanelWorld();
    return *world;
}

void BM_GUILayoutPanelLayoutAndRepaint(benchmark::State& s)
{
    PanelWorld& world = World();
    if (world.error != nullptr)
    {
        s.SkipWithError(world.error);
        return;
    }
    // Fetched once from its handle, which keeps the string alive while the loop uses the pointer.
    ScriptingString* label = reinterpret_cast<ScriptingString*>(scripting_gchandle_get_target(world.text));
    int clicks = 0;
    auto panel = [&] {
        for (int i = 0; i < kControls; ++i)
            clicks += GUILayout_Button(label, nullptr) ? 1 : 0;
    };
    for (auto _ : s)
    {
        // Layout has to come before repaint: the first pass collects the buttons and works out
        // their rectangles, and the second draws with them. The body must request the same
        // controls in both passes.
        world.Pass(kGUIEventLayout, 1, panel);
        world.Pass(kGUIEventRepaint, 1, panel);
    }
    benchmark::DoNotOptimize(clicks);
    // Counts 100 items per iteration, so the time per item covers one button's layout and repaint
    // together.
    s.SetItemsProcessed(s.iterations() * kControls);
}
BENCHMARK(BM_GUILayoutPanelLayoutAndRepaint);

void BM_DrawGUITextureAlone(benchmark::State& s)
{
    PanelWorld& world = World();
    if (world.error != nullptr)
    {
        s.SkipWithError(world.error);
        return;
    }
    Material* material = GetGUIClipMaterial();
    const ColorRGBA32 white(255, 255, 255, 255);
    // The quads are stacked without gaps, 20 units apart: quad 0 starts at y 0 and quad 99 at y
    // 1980.
    for (auto _ : s)
        for (int i = 0; i < kControls; ++i)
            DrawGUITexture(Rectf{0.0f, 20.0f * static_cast<float>(i), 120.0f, 20.0f}, world.texture, 4, 4, 4, 4, white,
                           material, -1);
    s.SetItemsProcessed(s.iterations() * kControls);
}
BENCHMARK(BM_DrawGUITextureAlone);

void BM_ManagedGetControlIDStablePass(benchmark::State& s)
{
    PanelWorld& world = World();
    if (world.error != nullptr)
    {
        s.SkipWithError(world.error);
        return;
    }
    int64_t sum = 0;
    // Hints cycle through 0 to 7, so each one is shared by 125 of the 1,000 requests and the order
    // of the requests also matters for matching.
    auto pass = [&] {
        for (int i = 0; i < kIDs; ++i)
            sum += GUIUtility_GetControlID(i & 7, kFocusPassive);
    };
    // An untimed pass fills the id list first, so the timed passes find existing entries and
    // first-use allocations stay out of the memory figure.
    world.Pass(kGUIEventRepaint, 0, pass);
    const int64_t before = scripting_gc_get_used_size();
    for (auto _ : s)
        world.Pass(kGUIEventRepaint, 0, pass);
    // The change in used managed memory over the whole run, not per iteration.
    s.counters["bytesAllocated"] = static_cast<double>(scripting_gc_get_used_size() - before);
    benchmark::DoNotOptimize(sum);
    s.SetItemsProcessed(s.iterations() * kIDs);
}
BENCHMARK(BM_ManagedGetControlIDStablePass);

void BM_VectorReadsOfTheSameIDs(benchmark::State& s)
{
    std::vector<int32_t> ids(kIDs);
    // Stores the ids 1 to 1000, so each pass over the vector adds 500,500 to the sum.
    for (int i = 0; i < kIDs; ++i)
        ids[i] = i + 1;
    int64_t sum = 0;
    for (auto _ : s)
    {
        for (int i = 0; i < kIDs; ++i)
            sum += ids[i];
        // Inside the loop, so the compiler cannot merge or drop whole passes.
        benchmark::DoNotOptimize(sum);
    }
    s.SetItemsProcessed(s.iterations() * kIDs);
}
BENCHMARK(BM_VectorReadsOfTheSameIDs);
} // namespace
