// A cached text drawn through the OpenGL ES device's dynamic vertex buffer (Mesa, surfaceless) and
// read back.
#include <memory>
#include "Modules/TextRendering/Public/TextMeshGenerator.h"
#include "Modules/TextRendering/Public/TextMeshGeneratorCache.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/FakeShaderPropertyLookup.h"
#include "Tests/Modules/TextRendering/FontTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"

using TextRendering::Font;
using TextRendering::TextMeshGenerator;
using TextRendering::TextMeshGeneratorCache;

namespace
{
// Width and height of the square target in pixels. The tests check that the text's width plus
// kOrigin stays below it, since a glyph cut off at the edge would go unnoticed.
constexpr int kSize = 64;
// Where the shader puts layout (0, 0), in pixels from the target's top left.
constexpr int kOrigin = 8;

// Black "Hello" at size 16 from the started cache.
TextMeshGenerator* BlackHello(Font& font)
{
    // The cache is started here and not in SetUp, so each fixture that uses this stops it in
    // TearDown. The generator belongs to the cache and must not be deleted by the test.
    TextMeshGeneratorCache::Start();
    const std::vector<uint16_t> text = Utf16("Hello");
    return GetTextRenderingModule()->GetGenerator(text.data(), int32_t(text.size()), &font, 0, 0, false, true,
                                                  ColorRGBA32(0, 0, 0, 255), 16, 0, 4, 1, 1, 0, 0);
}

// Dark pixels of the back buffer within one pixel of the layout bounds (placed at kOrigin) and beyond.
void CountDarkPixels(GfxDeviceGLES& device, const Rectf& bounds, int& inside, int& outside)
{
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4, 0);
    // The image is a view of the vector, four bytes to a pixel with no padding between rows, so
    // the readback lands directly in pixels.
    ImageReference image(kSize, kSize, kSize * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device.ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x)
        {
            // Rows are read bottom up; layout y grows downwards from the origin.
            const float layoutX = float(x) + 0.5f - kOrigin;
            // Takes the centre of the pixel and turns the rows over. Row 55 gives 63 - 55 + 0.5 -
            // 8 = 0.5, the first pixel row of the layout, just as x = 8 gives 0.5 across.
            const float layoutY = float(kSize - 1 - row) + 0.5f - kOrigin;
            // Red alone is enough for black on white. A pixel is dark below 128, so the faint edge
            // of a glyph doesn't count.
            const bool dark = pixels[(size_t(row) * kSize + x) * 4] < 128;
            const bool within = layoutX >= bounds.x - 1 && layoutX <= bounds.x + bounds.width + 1 &&
                                layoutY >= bounds.y - 1 && layoutY <= bounds.y + bounds.height + 1;
            (within ? inside : outside) += dark ? 1 : 0;
        }
}

class TextMeshGeneratorDrawGLESTest : public FontTest
{
protected:
    void TearDown() override
    {
        // The program has to go while its device and context are alive. release() gives up the
        // pointer because the device's destroy call takes it over; otherwise it would be deleted a
        // second time. Both checks are needed for a test that stopped before the device or the
        // program existed.
        if (m_Gles.Get() != nullptr && m_Program != nullptr)
            m_Gles.Get()->DestroyGpuProgram(m_Program.release());
        m_Gles.Stop();
        // The engine's own lookup stays for the tests after this one (its sheets bind material textures).
        if (GetShaderPropertyLookup() == &m_Lookup)
            SetShaderPropertyLookup(m_PreviousLookup);
        SetGLSLGpuProgramFactory(nullptr);
        TextMeshGeneratorCache::Stop();
        // Makes the base fixture's device current again before its TearDown runs, so the font and
        // its texture are not destroyed against the stopped OpenGL ES device.
        SetGfxDevice(&m_Device);
        FontTest::TearDown();
    }

    // The text program with the atlas on unit 0.
    void BindTextProgram(GfxDeviceGLES& device, const TextureID& atlas)
    {
        // Saved before the replacement. m_Lookup is a member of this fixture, so it must not stay
        // installed once the test is over.
        m_PreviousLookup = GetShaderPropertyLookup();
        SetShaderPropertyLookup(&m_Lookup);
        const std::string text = LoadShaderFixture("TextCoverage.glsl");
        ASSERT_FALSE(text.empty());
        // The output keeps a pointer to the name, which is why the name is a member and not a
        // local.
        m_Output.shaderName = &m_ProgramName;
        m_Program.reset(
            CreateGpuProgramGLES(*GetGpuProgramDeviceGLES(), core::string_ref(text.data(), text.size()), m_Output));
        ASSERT_TRUE(m_Program->IsSupported());
        FakePropertySheet sheet;
        // Has to follow the creation of the program, which fills newParams with the layout that
        // the block is written to. The values end up in m_Block, so the sheet may go out of scope
        // here.
        WriteFullShaderParamsBlock(*m_Output.newParams, sheet.Get(), nullptr, m_Block, 0, nullptr, nullptr);
        // The three arrays are indexed by shader type and must agree: slot 1 holds the program,
        // its parameters and its data, and the other slots are null.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Program.get()};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {nullptr, m_Output.newParams};
        const uint8_t* data[kShaderTypeCount] = {nullptr, m_Block.data()};
        device.SetShadersThreadable(programs, parameters, data);
        const GfxTextureBinding binding = {0, 0, 0, atlas.m_ID};
        device.SetTextures(kShaderFragment, 1, &binding);
    }

    GLESTestDevice m_Gles;
    FakeShaderPropertyLookup m_Lookup;
    // Null until BindTextProgram runs. TearDown reads it only when m_Lookup is the installed
    // lookup, so a test that stopped earlier leaves the engine's lookup alone.
    ShaderPropertyLookup* m_PreviousLookup = nullptr;
    core::string m_ProgramName = "TextCoverage";
    CreateGpuProgramOutput m_Output;
    dynamic_array<uint8_t> m_Block{kMemTempAlloc};
    std::unique_ptr<GlslGpuProgramGLES> m_Program;
};

TEST_F(TextMeshGeneratorDrawGLESTest, BlackHelloDarkensPixelsInsideItsBoundsOnly)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    TextMeshGenerator* generator = BlackHello(font);
    ASSERT_NE(nullptr, generator);
    const Rectf bounds = generator->GetBounds();
    // A mesh without glyphs would have no width and make the pixel counts below meaningless.
    ASSERT_GT(bounds.width, 10.0f);
    ASSERT_LT(bounds.width + kOrigin, float(kSize));

    // The glyph atlas as the device's own texture: its coverage in the red channel.
    ImageReference atlas;
    ASSERT_TRUE(TextureOf(font).GetWritableImageReference(atlas, 0, 0));
    // Copied row by row so that the upload gets tightly packed rows, whatever the distance between
    // rows in the atlas. One texel is one byte.
    std::vector<uint8_t> texels;
    for (int y = 0; y < atlas.GetHeight(); ++y)
        texels.insert(texels.end(), atlas.GetRowPtr(y), atlas.GetRowPtr(y) + atlas.GetWidth());

    // Started only now: the font, its atlas and the text mesh were built under the base fixture's
    // device, and the coverage was copied from the atlas's memory. The new device needs only that
    // copy.
    m_Gles.Start(kSize);
    GfxDeviceGLES* device = m_Gles.Get();
    ASSERT_NE(nullptr, device);
    const TextureID id = device->CreateTextureID();
    device->UploadTexture2D(id, kSurfaceDim2D, texels.data(), texels.size(), atlas.GetWidth(), atlas.GetHeight(),
                            kFormatR8_UNorm, 1, 0);
    BindTextProgram(*device, id);
    device->BeginFrame();
    // Clearing to white means that every dark pixel counted later was drawn by the text.
    device->Clear(kGfxClearAll, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
    // RenderPart draws with the program and texture already bound, so BindTextProgram has to come
    // first.
    generator->RenderPart(*device, 0);
    device->EndFrame();
    // Waits for the drawing to be done before the pixels are read.
    device->FinishRendering();

    int inside = 0, outside = 0;
    CountDarkPixels(*device, bounds, inside, outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(0, outside);
    // Deleted while the device still runs, as TearDown stops it.
    device->DeleteTexture(id);
}

// The font's own material: the data tool's text shader read back for OpenGL ES 3 over the font's alpha atlas.
class TextMeshGeneratorFontMaterialGLESTest : public FontTest
{
protected:
    void TearDown() override
    {
        // Shaders and the pass state release their graphics objects first, while the OpenGL ES
        // device they were made on is still running.
        Shader::CleanupGraphics();
        // False when an assertion ended the test before InitializePassApplication, so that nothing
        // is cleaned up that was never set up.
        if (m_PassApplication)
            CleanupPassApplication();
        m_Gles.Stop();
        TextMeshGeneratorCache::Stop();
        SetGfxDevice(&m_Device);
        FontTest::TearDown();
    }

    Shader& ReadTextShader()
    {
        // Builds the shader as the data tool does, writes it to bytes and loads a Shader from
        // them, so the test covers the stored form as well as the drawing.
        SerializedShaderObject stored;
        MakeBuiltinTextShader(stored);
        SerializedFileWriter writer;
        std::string error;
        EXPECT_TRUE(AddShaderObject(writer, 1, stored, &error)) << error;
        Shader& shader = NewObject<Shader>();
        // Chosen before the read and the two awake calls, so that the programs they prepare are
        // the ones for OpenGL ES 3.
        shader.SetBlobRenderer(kGfxRendererOpenGLES3x);
        const std::vector<uint8_t>& bytes = writer.objects.front().bytes;
        // The reader must use up exactly the bytes that were written; a field read too short or
        // too long shows up here.
        EXPECT_EQ(bytes.size(), StoredBytes(bytes).ReadBinary(shader));
        shader.AwakeFromLoadThreaded();
        shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
        return shader;
    }

    GLESTestDevice m_Gles;
    bool m_PassApplication = false;
};

TEST_F(TextMeshGeneratorFontMaterialGLESTest, BlackHelloThroughTheFontsMaterialDarkensPixelsInsideItsBoundsOnly)
{
    Font& font = NewDynamicFont(ReadTestFontFile("DejaVuSans.ttf"));
    TextMeshGenerator* generator = BlackHello(font);
    ASSERT_NE(nullptr, generator);
    const Rectf bounds = generator->GetBounds();
    ASSERT_GT(bounds.width, 10.0f);
    ASSERT_LT(bounds.width + kOrigin, float(kSize));

    m_Gles.Start(kSize);
    GfxDeviceGLES* device = m_Gles.Get();
    ASSERT_NE(nullptr, device);
    InitializePassApplication();
    // Set right after the call, so TearDown cleans up even if one of the assertions below ends the
    // test.
    m_PassApplication = true;
    Texture2D& atlas = TextureOf(font);
    ASSERT_EQ(kTexFormatAlpha8, atlas.GetTextureFormat());
    // The glyphs were drawn into the atlas before this device existed, so its texels have to be
    // sent to the device explicitly.
    atlas.UploadTexture();
    Shader& shader = ReadTextShader();
    ASSERT_TRUE(shader.IsSupported());
    Material* material = Material::CreateMaterial(&shader, 0);
    ASSERT_NE(nullptr, material);
    material->SetTexture(FastPropertyName("_MainTex"), &atlas);
    font.m_DefaultMaterial = material;

    // Layout units are pixels from kOrigin, y downwards.
    Matrix4x4f projection;
    // Left and top are -8, right and bottom 56: 64 units over 64 pixels, so one unit is one pixel
    // and layout (0, 0) lands on kOrigin. Bottom being greater than top makes y grow downwards.
    // This is the placement that CountDarkPixels expects.
    projection.SetOrtho(-kOrigin, kSize - kOrigin, kSize - kOrigin, -kOrigin, -1, 1);
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(Matrix4x4f::identity);
    device->BeginFrame();
    device->Clear(kGfxClearAll, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
    // Applies the material's program, textures and state, which the draw after it relies on. The
    // matrices are set before it.
    static_cast<Material*>(font.m_DefaultMaterial)->SetPass(0, GetDefaultPassContext(), 0, 0);
    generator->RenderPart(*device, 0);
    device->EndFrame();
    device->FinishRendering();

    int inside = 0, outside = 0;
    CountDarkPixels(*device, bounds, inside, outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(0, outside);
    // The atlas's GL texture goes while its device is still there, as in the player.
    atlas.UnloadFromGfxDevice(true);
}
} // namespace
