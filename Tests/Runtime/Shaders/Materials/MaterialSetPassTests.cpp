#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormProgram.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Shaders/Materials/MaterialTestSupport.h"

namespace
{
// Keeps what the last program binding saw and one depth state object per distinct description.
class PassRecordingDevice : public RecordingGfxDevice
{
public:
    PassRecordingDevice() : RecordingGfxDevice(kGfxRendererMetal) {}
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet* properties) override
    {
        RecordingGfxDevice::SetShadersMainThread(programs, parameters, properties);
        fragment = programs[kShaderFragment];
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        RecordingGfxDevice::SetShaderPropertiesCopied(properties);
        const int index = properties.FindPropertyIndex(FastPropertyName("MatValue"), kSheetFloat);
        materialValue = index >= 0 ? properties.GetFloat(index) : -1000.0f;
    }
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override
    {
        RecordingGfxDevice::CreateDepthState(state);
        for (const std::unique_ptr<GfxDepthState>& known : depths)
            if (std::memcmp(known.get(), &state, sizeof(state)) == 0)
                return reinterpret_cast<DeviceDepthState*>(known.get());
        depths.emplace_back(new GfxDepthState(state));
        return reinterpret_cast<DeviceDepthState*>(depths.back().get());
    }
    void SetDepthState(const DeviceDepthState* state) override
    {
        RecordingGfxDevice::SetDepthState(state);
        boundDepth = reinterpret_cast<const GfxDepthState*>(state);
    }

    GpuProgram* fragment = nullptr;
    float materialValue = -1000.0f;
    const GfxDepthState* boundDepth = nullptr;
    std::vector<std::unique_ptr<GfxDepthState>> depths;
};

GpuProgram* TestProgramFactory(int32_t, const dynamic_array<uint8_t>&, CreateGpuProgramOutput&)
{
    return new GpuProgram();
}

SerializedSubProgram Variant(std::initializer_list<const char*> keywords)
{
    SerializedSubProgram variant;
    variant.m_GpuProgramType = 24;
    for (const char* keyword : keywords)
        variant.m_KeywordSet.Enable(GetShaderKeywordIndex(keyword));
    return variant;
}

class MaterialSetPassTest : public MaterialTest
{
protected:
    void SetUp() override
    {
        MaterialTest::SetUp();
        SetGfxDevice(&m_PassDevice);
        SetRealGfxDevice(&m_PassDevice);
        SetMetalGpuProgramFactory(&TestProgramFactory);
        InitializePassApplication();
    }
    void TearDown() override
    {
        CleanupPassApplication();
        SetMetalGpuProgramFactory(nullptr);
        SetRealGfxDevice(nullptr);
        MaterialTest::TearDown();
    }

    // One pass: fragment variants without keywords, with the material's and with both keywords; the
    // depth test from the material property "MatZTest".
    Shader& MakeKeywordShader()
    {
        SerializedShader serialized;
        SerializedProperty zTest;
        zTest.m_Name = "MatZTest";
        zTest.m_Type = SerializedProperty::kFloat;
        zTest.m_DefValue[0] = 4.0f;
        serialized.m_PropInfo.m_Props.push_back(zTest);
        SerializedPass pass = PlainPass("P");
        pass.progFragment.m_SubPrograms = {Variant({}), Variant({"MAT_OWN_ON"}),
                                           Variant({"MAT_OWN_ON", "MAT_GLOBAL_ON"})};
        pass.m_State.zTest.name = FastPropertyName("MatZTest");
        SerializedSubShader subShader;
        subShader.m_Passes.push_back(pass);
        serialized.m_SubShaders.push_back(subShader);
        return MakeShader("Test/SetPass", serialized);
    }

    static GpuProgram* FragmentVariant(Shader& shader, std::initializer_list<const char*> keywords)
    {
        ShaderKeywordSet wanted;
        for (const char* keyword : keywords)
            wanted.Enable(GetShaderKeywordIndex(keyword));
        ShaderFormProgram* program =
            shader.GetShaderFormShader()->m_SubShaders[0]->m_Passes[0]->GetProgram(kShaderFragment);
        for (int i = 0; i < program->GetSubProgramCount(); ++i)
            if (program->GetSubProgram(i)->GetKeywords() == wanted)
                return program->GetSubProgram(i)->GetGpuProgram();
        return nullptr;
    }

    PassRecordingDevice m_PassDevice;
};
} // namespace

TEST_F(MaterialSetPassTest, BindsTheVariantOfMaterialAndGlobalKeywordsWithTheMaterialsValues)
{
    Shader& shader = MakeKeywordShader();
    ASSERT_TRUE(shader.IsSupported());
    Material& material = NewMaterial();
    material.SetShader(&shader);
    material.EnableKeyword("MAT_OWN_ON");
    material.SetFloat(FastPropertyName("MatValue"), 0.625f);
    ShaderPassContext& context = GetDefaultPassContext();
    const ShaderKeywordSet globalsBefore = context.keywords;
    context.keywords.Enable(GetShaderKeywordIndex("MAT_GLOBAL_ON"));
    const ShaderKeywordSet globals = context.keywords;

    material.SetPass(0, context, 0, 0);
    EXPECT_EQ(globals, context.keywords);
    ASSERT_NE(nullptr, m_PassDevice.fragment);
    EXPECT_EQ(FragmentVariant(shader, {"MAT_OWN_ON", "MAT_GLOBAL_ON"}), m_PassDevice.fragment);
    EXPECT_EQ(0.625f, m_PassDevice.materialValue);

    context.keywords = globalsBefore;
    material.SetPass(0, context, 0, 0);
    EXPECT_EQ(FragmentVariant(shader, {"MAT_OWN_ON"}), m_PassDevice.fragment);
    EXPECT_EQ(globalsBefore, context.keywords);
}

TEST_F(MaterialSetPassTest, OneStateObjectPerDescriptionAcrossMaterials)
{
    m_PassDevice.ClearCalls();
    Shader& shader = MakeKeywordShader();
    Material& first = NewMaterial();
    first.SetShader(&shader);
    Material& same = NewMaterial();
    same.SetShader(&shader);
    Material& other = NewMaterial();
    other.SetShader(&shader);
    other.SetFloat(FastPropertyName("MatZTest"), 3.0f);
    // A state value out of range is clamped, and then describes the same state as the largest.
    Material& clamped = NewMaterial();
    clamped.SetShader(&shader);
    clamped.SetFloat(FastPropertyName("MatZTest"), 12.0f);
    ShaderPassContext& context = GetDefaultPassContext();

    for (int round = 0; round < 3; ++round)
        for (Material* material : {&first, &same, &other, &clamped})
        {
            material->SetPass(0, context, 0, 0);
            ASSERT_NE(nullptr, m_PassDevice.boundDepth);
            const float zTest = material->GetFloat(FastPropertyName("MatZTest"));
            EXPECT_EQ(zTest > 8.0f ? 8 : static_cast<int>(zTest), m_PassDevice.boundDepth->depthFunc);
        }
    EXPECT_EQ(3u, m_PassDevice.depths.size());
    EXPECT_EQ(m_PassDevice.CountCalls("CreateDepthState"), m_PassDevice.depths.size());

    // A state property changed after building marks the hashes pending; the next pass catches up.
    first.SetFloat(FastPropertyName("MatZTest"), 3.0f);
    EXPECT_FALSE(first.IsReadyForRendering());
    first.SetPass(0, context, 0, 0);
    EXPECT_TRUE(first.IsReadyForRendering());
    EXPECT_EQ(3, m_PassDevice.boundDepth->depthFunc);
    EXPECT_EQ(3u, m_PassDevice.depths.size());
}
