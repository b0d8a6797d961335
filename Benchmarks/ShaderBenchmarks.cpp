// Pass application against the device calls it makes: 10,000 applications alternating two passes
// (variant choice, parameters, cached state objects) against replaying the same device calls with
// the answers already known. The difference is what pass application adds per draw.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// An even count, so that alternating gives each of the two passes 5,000 applications per
// iteration.
constexpr int kApplications = 10000;

// The device operations of a pass application, as plain counters.
class CountingDevice : public RecordingGfxDevice
{
public:
    // The renderer type goes with the Metal program factory that Scene installs.
    CountingDevice() : RecordingGfxDevice(kGfxRendererMetal) {}
    void IncrementSetPassCount() override { ++calls; }
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const*,
                              const ShaderPropertySheet*) override
    {
        // Adds 1 when slot 1 holds a program and 2 when it is null. Slot 0 is not looked at, and
        // the replay leaves it null.
        calls += programs[1] != nullptr ? 1 : 2;
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet&) override { ++calls; }
    void SetBlendState(const DeviceBlendState*) override { ++calls; }
    void SetDepthState(const DeviceDepthState*) override { ++calls; }
    void SetRasterState(const DeviceRasterState*) override { ++calls; }
    void SetStencilState(const DeviceStencilState*, int32_t) override { ++calls; }

    // The overrides do little more than bump this total, which keeps the device's own share of the
    // time close to that of a virtual call.
    uint64_t calls = 0;
};

// Ignores the program code and hands back an empty program, so that no shader compiler takes part
// in the measurement.
GpuProgram* MakeProgram(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput&)
{
    return new GpuProgram();
}

// Builds a pass with two variants per stage, one without keywords and one with the given keyword.
// The context enables BENCH_A but not BENCH_B, so one pass is applied with its keyword on and the
// other with it off. The differing zTest values give the two passes different depth settings.
SerializedPass MakePass(const char* keyword, float zTest)
{
    SerializedPass pass;
    pass.m_State.zTest.val = zTest;
    pass.m_State.zWrite.val = 1.0f;
    pass.m_State.stencilOp.comp.val = 8.0f;
    SerializedSubProgram plain;
    plain.m_GpuProgramType = 24;
    // Copied after the program type is set, so that the two variants differ in their keyword set
    // and nothing else.
    SerializedSubProgram keyed = plain;
    keyed.m_KeywordSet.Enable(GetShaderKeywordIndex(keyword));
    // One bit per stage. The bits have to match the stages whose variant lists are filled below.
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    pass.progVertex.m_SubPrograms = {plain, keyed};
    pass.progFragment.m_SubPrograms = {plain, keyed};
    return pass;
}

struct Scene
{
    Scene()
    {
        // Comes first because the lines below register keywords and a property name, which need
        // the start-up work done.
        RunStaticInitializers();
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        // The device and the factory are in place before the shader is built, so that they are
        // there whenever a variant's program is created.
        SetMetalGpuProgramFactory(&MakeProgram);
        SerializedShader serialized;
        SerializedSubShader subShader;
        subShader.m_Passes = {MakePass("BENCH_A", 4.0f), MakePass("BENCH_B", 2.0f)};
        serialized.m_SubShaders.push_back(subShader);
        form.reset(CreateShaderFormShader(serialized, nullptr));
        form->ComputeSubShaderChoices(nullptr);
        context.keywords.Enable(GetShaderKeywordIndex("BENCH_A"));
        sheet = CreatePropertySheet(kMemShader);
        sheet->SetFloat(FastPropertyName("_Glossiness"), 0, 0.5f);
    }
    // The sheet and the shader go while the device and factory are still installed. The global
    // pointers are cleared last, before the device member itself is destroyed, so that they do not
    // dangle.
    ~Scene()
    {
        sheet->Release();
        form.reset();
        SetMetalGpuProgramFactory(nullptr);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }

    // Declared first and so destroyed last: the members below it are gone before the device is.
    CountingDevice device;
    std::unique_ptr<ShaderFormShader> form;
    ShaderPassContext context;
    ShaderPropertySheet* sheet = nullptr;
};

Scene& GetScene()
{
    // Built on first use, inside a benchmark, and not during static initialisation, when other
    // units may not yet have registered their initialisers.
    static Scene s_Scene;
    return s_Scene;
}

void BM_ApplyPassAlternating(benchmark::State& state)
{
    Scene& scene = GetScene();
    ShaderFormPass* passes[2] = {scene.form->m_SubShaders[0]->m_Passes[0], scene.form->m_SubShaders[0]->m_Passes[1]};
    for (auto _ : state)
    {
        // Alternating means that no application follows one of the same pass, so a shortcut for a
        // repeated pass cannot help.
        for (int i = 0; i < kApplications; ++i)
            benchmark::DoNotOptimize(
                ApplyPass(*passes[i & 1], 0, scene.sheet, scene.context, nullptr, i & 1, nullptr, nullptr, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * kApplications);
}

// The same device calls with the variants and state objects looked up once beforehand.
void BM_ReplayDeviceCalls(benchmark::State& state)
{
    Scene& scene = GetScene();
    GfxDevice& device = GetGfxDevice();
    // Both tables start out null, and slot 0 stays so because the stage loop below begins at 1.
    GpuProgram* programs[2][kShaderTypeCount] = {};
    const GpuProgramParameters* parameters[2][kShaderTypeCount] = {};
    ShaderFormPass::StateObjects objects[2] = {};
    for (int p = 0; p < 2; ++p)
    {
        ShaderFormPass& pass = *scene.form->m_SubShaders[0]->m_Passes[static_cast<size_t>(p)];
        ShaderFormSubProgram* variants[ShaderFormPass::kStageCount] = {};
        // One real application per pass does the choosing ahead of the timed loop: it reports the
        // chosen variants and leaves the pass's state objects ready. It must come before both are
        // read below.
        ApplyPass(pass, 0, scene.sheet, scene.context, nullptr, p, nullptr, variants, nullptr);
        for (int stage = 1; stage < kShaderTypeCount; ++stage)
        {
            programs[p][stage] = variants[stage] != nullptr ? variants[stage]->GetGpuProgram() : nullptr;
            parameters[p][stage] = variants[stage] != nullptr ? &variants[stage]->GetParameters() : nullptr;
        }
        // Kept by value, so that the timed loop does not go through the pass to find its state
        // objects.
        objects[p] = pass.m_StateObjects[0];
    }
    const ShaderPropertySheet* global = &scene.context.GetProperties();
    for (auto _ : state)
    {
        for (int i = 0; i < kApplications; ++i)
        {
            const int p = i & 1;
            // Seven device calls per application, 70,000 per iteration, with no decision taken
            // between them. If pass application changes the calls it makes, this list has to
            // follow, or the difference between the two benchmarks loses its meaning.
            device.IncrementSetPassCount();
            device.SetShadersMainThread(programs[p], parameters[p], global);
            device.SetShaderPropertiesCopied(*scene.sheet);
            device.SetBlendState(objects[p].blend);
            device.SetDepthState(objects[p].depth);
            device.SetRasterState(objects[p].raster);
            device.SetStencilState(objects[p].stencil, 0);
        }
        // The loop yields no value to hand to DoNotOptimize, so this makes the compiler treat the
        // memory written by the calls as observed.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kApplications);
}
// Applications of one pass cycling through n keyword sets: per application cost as the number of
// sets a thread goes through grows past what it remembers.
void BM_ApplyPassKeywordSets(benchmark::State& state)
{
    Scene& scene = GetScene();
    ShaderFormPass& pass = *scene.form->m_SubShaders[0]->m_Passes[0];
    const int count = static_cast<int>(state.range(0));
    std::vector<ShaderKeywordSet> sets(static_cast<size_t>(count));
    // Set i enables one keyword for each 1 bit of i: set 5 (binary 101) has BENCH_BIT0 and
    // BENCH_BIT2, and set 0 is empty. Twelve bits give 4,096 distinct sets, enough for the largest
    // argument, 1024.
    for (int i = 0; i < count; ++i)
        for (int bit = 0; bit < 12; ++bit)
            if ((i >> bit) & 1)
                sets[static_cast<size_t>(i)].Enable(GetShaderKeywordIndex(("BENCH_BIT" + std::to_string(bit)).c_str()));
    // A context of its own, so that the shared one keeps BENCH_A for the other benchmarks.
    ShaderPassContext context;
    for (auto _ : state)
    {
        for (int i = 0; i < kApplications; ++i)
        {
            // Copying the set is part of the timed work. With 1024 sets, 10,000 applications make
            // nine full rounds and 784 more, so a set comes back after 1,023 others.
            context.keywords = sets[static_cast<size_t>(i % count)];
            benchmark::DoNotOptimize(ApplyPass(pass, 0, scene.sheet, context, nullptr, 0, nullptr, nullptr, nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * kApplications);
}
} // namespace

BENCHMARK(BM_ApplyPassAlternating);
BENCHMARK(BM_ReplayDeviceCalls);
BENCHMARK(BM_ApplyPassKeywordSets)->Arg(2)->Arg(64)->Arg(1024);
