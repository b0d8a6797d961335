// The meta pass on the OpenGL ES device (Mesa, surfaceless): a quad drawn with its Meta pass at
// its lightmap UVs, read back, dilated and shrunk.
#include <gtest/gtest.h>
#include <array>
#include <map>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GI/Enlighten/GIMetaPass.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyLookupImpl.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/DataTool/StoredShaderSupport.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/Shaders/GIShaderSources.h"
#include "Tests/Runtime/GI/Enlighten/Rendering/GIRenderingGLESTest.h"

namespace
{
const Texel kRed = {255, 0, 0, 255};
const Texel kEmpty = {0, 0, 0, 0};

// Builds the JSON of one pass. The vertex and fragment programs name the same file, because a GLSL
// source such as kBlueGLSL holds both stages under VERTEX and FRAGMENT.
std::string Pass(const char* lightMode, const char* file)
{
    return std::string(R"({"tags": {"LightMode": ")") + lightMode +
           R"("}, "state": {"zTest": 8, "zWrite": 0, "culling": 0}, "programs": {"vertex": [{"file": ")" + file +
           R"("}], "fragment": [{"file": ")" + file + R"("}]}})";
}

// Joins the passes in the order given, so a pass's place in the list is its index. _Color defaults
// to red, which lets a test tell a pass that uses it from the blue one without setting the
// material.
std::string ShaderJson(const char* name, const std::vector<std::string>& passes)
{
    std::string list;
    // The comma goes in front of each pass but the first, so an empty list still gives a valid
    // empty array.
    for (const std::string& pass : passes)
        list += (list.empty() ? "" : ",") + pass;
    return std::string(R"({"name": ")") + name +
           R"(", "properties": [{"name": "_Color", "type": "color", "default": [1, 0, 0, 1]}], "subShaders": [{"passes": [)" +
           list + "]}]}";
}

TEST_F(GIRenderingGLESTest, ARedMetaPassGivesRedTexelsAfterDilationAndDownsample)
{
    Material& material = *Material::CreateMaterial(&NewShader(GIMetaShaderJson("Test/Meta")), 0);
    // Sets the red that both renders below are expected to show.
    material.SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
    MeshRenderer& renderer = NewQuadRenderer(material);
    // Covered everywhere.
    EXPECT_EQ(std::vector<Texel>(16, kRed), Albedo(renderer, Vector4f(1, 1, 0, 0)));
    // The left half: columns 0-3 of the render are covered, dilation fills column 4, and the
    // downsample averages it with the empty column 5.
    const std::vector<Texel> half = Albedo(renderer, Vector4f(0.5f, 1, 0, 0));
    // Each output column averages two columns of the render: 0 and 1 come from covered columns, 2
    // from columns 4 and 5, and 3 from the empty 6 and 7.
    for (int32_t y = 0; y < 4; ++y)
    {
        EXPECT_EQ(kRed, half[y * 4 + 0]) << y;
        EXPECT_EQ(kRed, half[y * 4 + 1]) << y;
        // Half of 255 is 127.5, which is stored as 127. Alpha is averaged like the colour, so
        // partial coverage can be seen in it.
        EXPECT_EQ((Texel{127, 0, 0, 127}), half[y * 4 + 2]) << y;
        EXPECT_EQ(kEmpty, half[y * 4 + 3]) << y;
    }
}

TEST_F(GIRenderingGLESTest, OfTwoMetaPassesTheLastDraws)
{
    // The indices are 0 to 3 and the Meta passes are 1 and 2. Only pass 2 draws from meta.glsl, so
    // picking the first Meta pass, or either ForwardBase pass, would give blue texels.
    Shader& shader = NewShader(ShaderJson("Test/TwoMetas", {Pass("ForwardBase", "blue.glsl"), Pass("Meta", "blue.glsl"),
                                                            Pass("Meta", "meta.glsl"), Pass("ForwardBase", "blue.glsl")}));
    Material& material = *Material::CreateMaterial(&shader, 0);
    // Checks the index apart from the drawing, so a failure shows whether the search or the render
    // chose the wrong pass.
    EXPECT_EQ(2, GIMetaPass::FindMetaPass(&material));
    EXPECT_EQ(std::vector<Texel>(16, kRed), Albedo(NewQuadRenderer(material), Vector4f(1, 1, 0, 0)));
}

TEST_F(GIRenderingGLESTest, AMaterialWithoutAMetaPassFallsBackToStandard)
{
    Material& plain = *Material::CreateMaterial(&NewShader(ShaderJson("Test/Plain", {Pass("ForwardBase", "blue.glsl")})), 0);
    // A result of -1 means that no pass has the Meta tag, and it is what sends the render to the
    // default material.
    EXPECT_EQ(-1, GIMetaPass::FindMetaPass(&plain));
    MeshRenderer& renderer = NewQuadRenderer(plain);
    {
        // Without "Standard" the error shader has no Meta pass either: nothing is drawn.
        TestLogRecorder log;
        // Albedo expects the render to succeed, so a material that can't be drawn leaves its
        // texels empty instead of failing the capture.
        EXPECT_EQ(std::vector<Texel>(16, kEmpty), Albedo(renderer, Vector4f(1, 1, 0, 0)));
        // Once for the fill, once for the wireframe draw.
        EXPECT_EQ(2u, log.Count("GI: material 'Test/Plain' does not have Meta pass, and could not find default material. "
                                "Object 'Quad' will not be affecting GI.\n"));
    }
    // "Standard" draws white, its colour's default.
    Shader& standard = NewShader(kGIMetaShaderJson);
    // Registered after the first render, so the same renderer and material now find a fallback by
    // name. The default is therefore not fixed by the earlier failed lookup.
    m_Mapper->AddShader(standard.GetInstanceID(), core::string("Standard"));
    EXPECT_EQ(std::vector<Texel>(16, (Texel{255, 255, 255, 255})), Albedo(renderer, Vector4f(1, 1, 0, 0)));
}

TEST_F(GIRenderingGLESTest, AnEmissionCaptureDrawsOnlyMaterialsMarkedForIt)
{
    Shader& shader = NewShader(GIMetaShaderJson("Test/Emissive"));
    Material& material = *Material::CreateMaterial(&shader, 0);
    // The red of 2.0 is above what an 8-bit channel can hold, so reading it back unchanged also
    // shows that emission keeps its range in half floats.
    material.SetColor(FastPropertyName("_EmissionColor"), ColorRGBAf(2.0f, 0.5f, 0.0f, 1.0f));
    MeshRenderer& renderer = NewQuadRenderer(material);
    const GIMetaPassEntry entry = {renderer.GetInstanceID(), Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0)};
    struct Row
    {
        uint32_t lightmapFlags;
        float red;
    };
    // Bit 0 asks for baked emission, bit 2 keeps the material out.
    for (const Row& row : {Row{1, 2.0f}, Row{5, 0.0f}, Row{0, 0.0f}})
    {
        // The same material is used for each row, so the flags must be read at every capture and
        // not once when the material is made.
        material.SetLightmapFlags(row.lightmapFlags);
        // Sixteen texels of four halves each. 0xFFFF is a NaN as a half float and equals nothing,
        // so a texel that was never written fails the comparison even where 0 is expected.
        std::vector<uint16_t> halves(16 * 4, 0xFFFF);
        ASSERT_TRUE(GIMetaPass::RenderEmission(8, 8, &entry, 1, halves.data(), 1, 1, kGIMetaEmissionBaked, true, nullptr));
        // Texel 5 is column 1 of row 1 in the 4 x 4 result, and its first half is red.
        EXPECT_EQ(row.red, HalfToFloat(halves[5 * 4])) << row.lightmapFlags;
    }
}
// Draws the quad once with each of three debug shaders and reads one pixel back. This goes through
// the material and mesh calls directly, without the GI views that normally choose the shader.
TEST_F(GIRenderingGLESTest, TheDebugShadersDrawWhatTheirPropertiesSay)
{
    Texture2D& texture = static_cast<Texture2D&>(
        *Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
    texture.ResetFields();
    texture.InitTexture(2, 2, kTexFormatRGBA32);
    const std::vector<ColorRGBA32> texels(4, ColorRGBA32(10, 200, 30, 255));
    texture.SetPixels32(0, texels.data(), 4);
    texture.Apply(false, false);
    Mesh& quad = NewQuad();
    GfxDevice& device = *m_GLES.Get();
    struct Row
    {
        size_t shader;
        Texel expected;
    };
    // Shader 0 must show the texture's colour although _Color is green, while shaders 1 and 2 must
    // show _Color although a texture is set. Each expected texel thus tells which property the
    // shader reads.
    for (const Row& row : {Row{0, {10, 200, 30, 255}}, Row{1, {0, 0, 255, 255}}, Row{2, {0, 255, 0, 255}}})
    {
        const GIDebugShaderSource& source = kGIDebugShaderSources[row.shader];
        Material& material = *Material::CreateMaterial(&NewShader(source.json), 0);
        material.SetTexture(FastPropertyName("_MainTex"), &texture);
        material.SetColor(FastPropertyName("_Color"), row.shader == 1 ? ColorRGBAf(0, 0, 1, 1) : ColorRGBAf(0, 1, 0, 1));
        RenderTexture* target = GetRenderBufferManager().GetTempBuffer(8, 8, 0, 0, 1, 0, 1, 0);
        ASSERT_NE(nullptr, target);
        device.BeginFrame();
        RenderTexture::SetActive(target);
        device.Clear(7, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        Matrix4x4f matrix;
        // Spans the unit square, so the quad fills the 8 x 8 target whether a shader places it by
        // its positions or by its lightmap UVs.
        matrix.SetOrtho(0, 1, 0, 1, -1, 1);
        device.SetProjectionMatrix(matrix);
        // The identity serves as the view matrix here and again as the quad's own transform in the
        // draw below.
        matrix.SetIdentity();
        device.SetViewMatrix(matrix);
        // No renderer supplies the lightmap scale and offset here, so both are set to scale 1 and
        // offset 0, which keeps the UVs as they are.
        device.GetBuiltinValuesForUpdate().GetVector(kShaderVecLightmapST) = Vector4f(1, 1, 0, 0);
        device.GetBuiltinValuesForUpdate().GetVector(kShaderVecDynamicLightmapST) = Vector4f(1, 1, 0, 0);
        // The vectors were written straight into the built-in values, so the change is flagged by
        // hand before SetPass applies the pass.
        device.GetBuiltinValuesForUpdate().dirty = true;
        // The returned mask names the vertex channels the pass reads and is handed to the draw.
        // The value 0xFFFFFFFF means that the pass couldn't be set.
        const uint32_t channels = material.SetPass(0, GetDefaultPassContext(), 0, 0);
        ASSERT_NE(0xFFFFFFFFu, channels) << source.name;
        DrawMeshNow(channels, quad, 0, matrix);
        Texel pixel = {0, 0, 0, 0};
        // Wraps the one texel as a 1 x 1 image with a row of 4 bytes, so the read-back writes
        // straight into pixel.
        ImageReference image(1, 1, 4, kTexFormatRGBA32, pixel.data());
        EXPECT_TRUE(device.ReadbackImage(image, 3, 3, 1, 1, 0, 0));
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager().ReleaseTempBuffer(target);
        device.EndFrame();
        EXPECT_EQ(row.expected, pixel) << source.name;
    }
}
} // namespace
