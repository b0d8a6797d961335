// Materials: a property write on an unshared material against the plain store into a sheet it ends
// in, and 10,000 pass applications alternating two materials against replaying the device calls
// those applications make (what pass application itself adds).
#include <benchmark/benchmark.h>
#include <cstring>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Keeps the arguments of the calls a pass application makes and nothing else, so both sides of the
// comparison pay the same for the device itself.
class CaptureDevice : public RecordingGfxDevice
{
public:
    // Arguments of the latest calls. The two arrays are copied element by element, but sheets,
    // states, programs and parameters are kept as bare pointers, so a copy of this struct is
    // usable only while the objects behind them live.
    struct Calls
    {
        GpuProgram* programs[kShaderTypeCount];
        const GpuProgramParameters* parameters[kShaderTypeCount];
        const ShaderPropertySheet* global;
        const ShaderPropertySheet* material;
        const DeviceBlendState* blend;
        const DeviceDepthState* depth;
        const DeviceRasterState* raster;
        const DeviceStencilState* stencil;
        int32_t stencilRef;
    };

    CaptureDevice() : RecordingGfxDevice(kGfxRendererMetal) {}
    void IncrementSetPassCount() override { ++passes; }
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet* properties) override
    {
        // The sizes come from the destination arrays, so a caller must pass at least
        // kShaderTypeCount entries in both, including slots for stages it does not use.
        std::memcpy(last.programs, programs, sizeof(last.programs));
        std::memcpy(last.parameters, parameters, sizeof(last.parameters));
        last.global = properties;
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override { last.material = &properties; }
    void SetBlendState(const DeviceBlendState* state) override { last.blend = state; }
    void SetDepthState(const DeviceDepthState* state) override { last.depth = state; }
    void SetRasterState(const DeviceRasterState* state) override { last.raster = state; }
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override
    {
        last.stencil = state;
        last.stencilRef = stencilRef;
    }

    // Each override replaces only its own fields. A call that a pass application leaves out would
    // keep the value from the application before it.
    Calls last = {};
    int64_t passes = 0;
};

// Ignores the program type and the bytes and returns a plain program for any variant, so the
// benchmark shader needs no compiled code.
GpuProgram* BenchProgramFactory(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput&)
{
    return new GpuProgram();
}

bool Quiet(LogType, const char*, va_list)
{
    return false;
}

struct World
{
    CaptureDevice device;
    Shader* shader = nullptr;
    Material* first = nullptr;
    Material* second = nullptr;
};

// Produce only makes the object. Its fields are reset before the shader is set, because a reset
// afterwards could undo the assignment.
Material* NewMaterial(Shader* shader)
{
    Material* material = static_cast<Material*>(
        Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    material->ResetFields();
    material->SetShader(shader);
    return material;
}

World& GetWorld()
{
    // The world is built on the first call and held by a pointer that is not deleted here, so its
    // device and materials outlive the benchmarks and no destructor runs for them at exit.
    static World* s_World = []
    {
        // Not cleared at the end of this function, so it also stays in place during the timed
        // loops.
        SetPrintHook(&Quiet);
        StartBenchmarkEngine(EngineStart::kClasses);
        ResetGraphicsCaps();
        World* world = new World();
        SetGfxDevice(&world->device);
        SetRealGfxDevice(&world->device);
        // Let go of the device unless a later file installed its own.
        AtBenchmarkObjectModelRelease(
            [device = GetUncheckedGfxDevice()]
            {
                if (GetUncheckedGfxDevice() == device)
                    SetGfxDevice(nullptr);
                // The two device slots are checked separately, since one may have been replaced
                // while the other still holds the capture device.
                if (GetUncheckedRealGfxDevice() == device)
                    SetRealGfxDevice(nullptr);
            });
        // Goes with the kGfxRendererMetal that the capture device is constructed with. It is
        // installed before the shader is parsed or a pass applied, so no program is requested
        // earlier.
        SetMetalGpuProgramFactory(&BenchProgramFactory);
        InitializePassApplication();

        SerializedShader serialized;
        serialized.m_Name = "Bench/Material";
        for (const char* name : {"_Glossiness", "_Metallic", "_Cutoff", "_ZTestMode"})
        {
            SerializedProperty property;
            property.m_Name = name;
            property.m_Type = SerializedProperty::kFloat;
            property.m_DefValue[0] = 4.0f;
            serialized.m_PropInfo.m_Props.push_back(property);
        }
        SerializedPass pass;
        SerializedSubProgram variant;
        variant.m_GpuProgramType = 24;
        pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
        pass.progVertex.m_SubPrograms.push_back(variant);
        pass.progFragment.m_SubPrograms.push_back(variant);
        // The keyword is enabled only after the plain variant has been added to both stages. The
        // fragment stage thus ends with two variants, one plain and one for BENCH_ON, while the
        // vertex stage has one; enabling it earlier would leave no plain variant.
        variant.m_KeywordSet.Enable(GetShaderKeywordIndex("BENCH_ON"));
        pass.progFragment.m_SubPrograms.push_back(variant);
        // Ties the depth test to a material property instead of a fixed value. The first material
        // keeps the default of 4 and the second sets 3, so one pass gives each its own depth test.
        pass.m_State.zTest.name = FastPropertyName("_ZTestMode");
        SerializedSubShader subShader;
        subShader.m_Passes.push_back(pass);
        serialized.m_SubShaders.push_back(subShader);
        world->shader = static_cast<Shader*>(
            Produce(Shader::GetStaticType(), Shader::GetStaticType(), 0, kMemShader, kCreateObjectDefault));
        world->shader->ResetFields();
        *world->shader->GetParsedFormForEditing() = serialized;
        // Parse works from the serialized form, so the form has to be assigned first. Later edits
        // to the local copy do not reach the shader.
        world->shader->Parse();
        world->shader->UpdateShadowCasterPass();

        world->first = NewMaterial(world->shader);
        world->second = NewMaterial(world->shader);
        // The keyword and the depth value are the two differences between the materials. They make
        // an alternating run change the fragment variant as well as the depth state.
        world->second->EnableKeyword("BENCH_ON");
        world->second->SetFloat(FastPropertyName("_ZTestMode"), 3.0f);
        return world;
    }();
    return *s_World;
}

void BM_MaterialSetFloat(benchmark::State& state)
{
    Material& material = *GetWorld().first;
    const FastPropertyName name("_Glossiness");
    float value = 0.0f;
    for (auto _ : state)
    {
        material.SetFloat(name, value);
        value += 1.0f;
    }
    // Reading the value back after the loop gives the writes a visible use.
    benchmark::DoNotOptimize(material.GetFloat(name));
}
BENCHMARK(BM_MaterialSetFloat);

// The reference: the store into an unshared sheet holding the same properties.
void BM_SheetSetFloat(benchmark::State& state)
{
    ShaderPropertySheet* sheet = CreatePropertySheet(kMemMaterial);
    // Copies the first material's properties, so the name is searched for among the same entries
    // as in BM_MaterialSetFloat and the difference is what the material adds.
    sheet->CopyFrom(GetWorld().first->PeekSharedMaterialData()->GetProperties());
    const FastPropertyName name("_Glossiness");
    float value = 0.0f;
    for (auto _ : state)
    {
        sheet->SetFloat(name, 0, value);
        value += 1.0f;
    }
    benchmark::DoNotOptimize(sheet->GetValueBytes());
    // Gives back the reference obtained from CreatePropertySheet; the sheet belongs to this
    // function alone.
    sheet->Release();
}
BENCHMARK(BM_SheetSetFloat);

// Even on purpose of the alternation: a run ends on i = 9999, which is odd and uses the second
// material, and the next starts on i = 0 with the first. Every application then follows one of the
// other material, even across iterations.
const int kPasses = 10000;

void BM_MaterialSetPassAlternating(benchmark::State& state)
{
    World& world = GetWorld();
    ShaderPassContext& context = GetDefaultPassContext();
    for (auto _ : state)
        for (int i = 0; i < kPasses; ++i)
            ((i & 1) != 0 ? world.second : world.first)->SetPass(0, context, 0, 0);
    // Counts pass applications, not loop iterations, so the rate compares directly with the replay
    // benchmark.
    state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(BM_MaterialSetPassAlternating);

// The reference: the same device calls with the arguments the two applications passed. The calls go
// through the device interface as the engine's do: on the capture device itself the compiler inlines
// them into plain stores, which no caller of a real device gets.
void BM_ReplayRecordedPassCalls(benchmark::State& state)
{
    World& world = GetWorld();
    ShaderPassContext& context = GetDefaultPassContext();
    world.first->SetPass(0, context, 0, 0);
    // Copied by value, because the next SetPass overwrites the device's record.
    const CaptureDevice::Calls first = world.device.last;
    world.second->SetPass(0, context, 0, 0);
    const CaptureDevice::Calls second = world.device.last;
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
        for (int i = 0; i < kPasses; ++i)
        {
            // Same parity rule as in BM_MaterialSetPassAlternating, so both benchmarks send the
            // arguments in the same order.
            const CaptureDevice::Calls& calls = (i & 1) != 0 ? second : first;
            // These seven calls stand for what one pass application sends. If pass application
            // gains or drops a device call, this list has to follow, or the difference no longer
            // shows its own cost alone.
            device.IncrementSetPassCount();
            device.SetShadersMainThread(calls.programs, calls.parameters, calls.global);
            device.SetShaderPropertiesCopied(*calls.material);
            device.SetBlendState(calls.blend);
            device.SetDepthState(calls.depth);
            device.SetRasterState(calls.raster);
            device.SetStencilState(calls.stencil, calls.stencilRef);
        }
    state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(BM_ReplayRecordedPassCalls);
} // namespace
