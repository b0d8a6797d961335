// The GI debug views drawn on the OpenGL ES device and read back: the texture in the corner inside
// its border, the layout over it, and the decoding each texture kind asks for.
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GI/Enlighten/GIDebugViews.h"
#include "Runtime/GI/Enlighten/GISystemTexture.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorUtility.h"
#include "Tests/Runtime/GI/Enlighten/Rendering/GIRenderingGLESTest.h"

namespace
{
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
// Alpha is 0 as well, so an untouched pixel differs from one drawn in opaque black.
const Texel kClear = {0, 0, 0, 0};
const Texel kWhite = {255, 255, 255, 255};
const Texel kAmber = {242, 184, 68, 255};
// Lives outside the fixture because the colour space query is a lambda without captures. It is
// written before each render that depends on it.
int32_t s_ColourSpace = -1;

// Adds a small render target and its read-back to the base fixture, and puts back the process-wide
// settings its tests change: one entry of the format usage table and the colour space query.
class GIDebugViewsGLESTest : public GIRenderingGLESTest
{
protected:
    void SetUp() override
    {
        GIRenderingGLESTest::SetUp();
        // Read after the base set-up has started the device, and written back in TearDown because
        // the decoding test edits this entry in place.
        m_SavedSharedExponentUsage = GetGraphicsCaps().formatUsage[73];
    }
    void TearDown() override
    {
        // Both settings outlive the fixture, so they are restored before the base tears the device
        // down. Otherwise a later test would decode with this one's choices.
        GetGraphicsCapsForUpdate().formatUsage[73] = m_SavedSharedExponentUsage;
        SetActiveColorSpaceQuery(nullptr);
        GIRenderingGLESTest::TearDown();
    }

    // Registers the debug shaders in the mapper by name, which is how the views find them. A test
    // that leaves this call out sees the set-ups fail.
    void AddDebugShaders()
    {
        for (const GIDebugShaderSource& source : kGIDebugShaderSources)
            m_Mapper->AddShader(NewShader(source.json).GetInstanceID(), core::string(source.name));
    }
    // Fills the texture with one colour, so wherever a pixel samples it, and however it is
    // filtered, the same value is expected.
    static Texture2D& NewTexture(int32_t width, int32_t height, const ColorRGBA32& colour)
    {
        Texture2D& texture = static_cast<Texture2D&>(
            *Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
        texture.ResetFields();
        texture.InitTexture(width, height, kTexFormatRGBA32);
        const std::vector<ColorRGBA32> texels(size_t(width) * height, colour);
        texture.SetPixels32(0, texels.data(), int32_t(texels.size()));
        texture.Apply(false, false);
        return texture;
    }
    // Runs draw into a cleared kWidth x kHeight target and reads it all back.
    std::vector<Texel> Render(const std::function<void()>& draw)
    {
        GfxDevice& device = *m_GLES.Get();
        RenderTexture* target = GetRenderBufferManager().GetTempBuffer(kWidth, kHeight, 0, 0, 1, 0, 1, 0);
        // A fatal assertion can't be used in a function that returns a value, so a missing target
        // is reported here and the function returns by hand.
        EXPECT_NE(nullptr, target);
        // Filled with 9s, which match none of the colours the tests expect, so a failed read-back
        // can't pass for a cleared or drawn image.
        std::vector<Texel> pixels(size_t(kWidth) * kHeight, Texel{9, 9, 9, 9});
        if (target == nullptr)
            return pixels;
        device.BeginFrame();
        RenderTexture::SetActive(target);
        device.Clear(7, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        // Runs between the clear and the read-back while the target is active, so draw must leave
        // that target bound.
        draw();
        ImageReference image(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, pixels.data());
        EXPECT_TRUE(device.ReadbackImage(image, 0, 0, kWidth, kHeight, 0, 0));
        // The target is unbound before it goes back to the pool, so the device isn't left drawing
        // into a buffer that may be handed out again.
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager().ReleaseTempBuffer(target);
        device.EndFrame();
        return pixels;
    }
    // Rows follow one another, so (5, 5) is element 5 x 64 + 5 = 325. There is no range check: x
    // must stay below kWidth and y below kHeight.
    static Texel At(const std::vector<Texel>& pixels, int32_t x, int32_t y) { return pixels[size_t(y) * kWidth + x]; }

    uint32_t m_SavedSharedExponentUsage = 0;
};

TEST_F(GIDebugViewsGLESTest, AScaledViewFitsTheScreenInsideAWhiteBorderAndPutsTheDeviceBack)
{
    AddDebugShaders();
    Texture2D& texture = NewTexture(4, 2, ColorRGBA32(10, 200, 30, 255));
    const Texel shown = {10, 200, 30, 255};
    GfxDevice& device = *m_GLES.Get();
    GfxRectInt viewport;
    Matrix4x4f projection;
    Matrix4x4f projectionAfter;
    GfxRectInt viewportAfter;
    const std::vector<Texel> pixels = Render(
        [&]
        {
            // A perspective matrix is unlike what a flat corner view needs, so a projection left
            // behind by the view would show up in the comparison of the 16 elements.
            Matrix4x4f matrix;
            matrix.SetPerspective(60.0f, 2.0f, 0.5f, 10.0f);
            device.SetProjectionMatrix(matrix);
            viewport = device.GetViewport();
            projection = device.GetProjectionMatrix();
            // No renderer is given, so no layout is drawn and the texture's pixels keep their
            // exact colour.
            DrawGITextureView(&texture, nullptr, kGITextureCharting, 1.0f);
            viewportAfter = device.GetViewport();
            projectionAfter = device.GetProjectionMatrix();
        });
    EXPECT_TRUE(viewport == viewportAfter);
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(projection.m_Data[i], projectionAfter.m_Data[i]) << i;
    // 64 x 32: the height is min(22, 0.5 x 54) = 22, the width 44; the texture at (5, 5).
    EXPECT_EQ(kWhite, At(pixels, 4, 4));
    // With a width of 44 and a height of 22 from (5, 5), the last texture pixel is (48, 26). The
    // border is one pixel wide, at 4 and at 49 and 27, and beyond it the target is still clear.
    EXPECT_EQ(shown, At(pixels, 5, 5));
    EXPECT_EQ(shown, At(pixels, 48, 26));
    EXPECT_EQ(kWhite, At(pixels, 49, 27));
    EXPECT_EQ(kClear, At(pixels, 50, 28));
    EXPECT_EQ(kClear, At(pixels, 3, 3));
}

TEST_F(GIDebugViewsGLESTest, AViewScaleOfZeroShowsTheTextureAtItsOwnSizeInAmberWithoutTheLayout)
{
    AddDebugShaders();
    Texture2D& texture = NewTexture(4, 2, ColorRGBA32(10, 200, 30, 255));
    Material& material = *Material::CreateMaterial(&NewShader(GIMetaShaderJson("Test/Meta")), 0);
    MeshRenderer& renderer = NewQuadRenderer(material);
    // Zero and a negative scale must take the same path, so both run through the same checks.
    for (float scale : {0.0f, -1.0f})
    {
        const std::vector<Texel> pixels =
            Render([&] { DrawGITextureView(&texture, &renderer, kGITextureIrradiance, scale); });
        for (int32_t y = 4; y < 8; ++y)
            for (int32_t x = 4; x < 10; ++x)
            {
                // At its own size of 4 x 2 from (5, 5) the texture covers x 5 to 8 and y 5 to 6.
                // The loops add one pixel on each side, so the other pixels they visit are the
                // border.
                const bool inside = x >= 5 && x < 9 && y >= 5 && y < 7;
                // Irradiance is made linear in gamma space: only the fully lit green stays.
                if (!inside)
                    EXPECT_EQ(kAmber, At(pixels, x, y)) << x << ", " << y << " at " << scale;
                else
                    EXPECT_EQ(255, At(pixels, x, y)[3]) << x << ", " << y << " at " << scale;
            }
        // Opposite corners of the texture hold the same colour, as expected of an evenly filled
        // texture. The pixel (10, 8) just past the border must still be clear.
        EXPECT_EQ(At(pixels, 5, 5), At(pixels, 8, 6));
        EXPECT_EQ(kClear, At(pixels, 10, 8));
    }
}

TEST_F(GIDebugViewsGLESTest, ARendererGivenToAScaledViewHasItsLayoutDrawnOverTheTexture)
{
    AddDebugShaders();
    Texture2D& texture = NewTexture(4, 2, ColorRGBA32(10, 200, 30, 255));
    const Texel shown = {10, 200, 30, 255};
    Material& material = *Material::CreateMaterial(&NewShader(GIMetaShaderJson("Test/Meta")), 0);
    MeshRenderer& renderer = NewQuadRenderer(material);
    // Counts the pixels that differ from the plain texture colour within its 44 x 22 rectangle.
    // The border is left out, since it would add to the count whether or not a layout is drawn.
    auto tinted = [&](Object* given)
    {
        const std::vector<Texel> pixels =
            Render([&] { DrawGITextureView(&texture, given, kGITextureCharting, 1.0f); });
        int32_t count = 0;
        for (int32_t y = 5; y < 27; ++y)
            for (int32_t x = 5; x < 49; ++x)
                count += At(pixels, x, y) != shown ? 1 : 0;
        return count;
    };
    // This is the baseline: without a renderer no pixel differs, so a count above zero below can
    // come only from the layout.
    EXPECT_EQ(0, tinted(nullptr));
    // The quad's lightmap UVs span the texture, so its layout tints pixels of it.
    EXPECT_LT(0, tinted(&renderer));
}

TEST_F(GIDebugViewsGLESTest, TheViewsDrawingFramesAMeshRendererInItsBoundsBesideTheTexture)
{
    AddDebugShaders();
    Texture2D& texture = NewTexture(4, 2, ColorRGBA32(10, 200, 30, 255));
    Material& material = *Material::CreateMaterial(&NewShader(GIMetaShaderJson("Test/Meta")), 0);
    MeshRenderer& renderer = NewQuadRenderer(material);
    // The unit quad's box lands right of and above the texture's corner rectangle.
    auto boxPixels = [&](Object& shown)
    {
        const std::vector<Texel> pixels = Render(
            [&]
            {
                GfxDevice& device = *m_GLES.Get();
                Matrix4x4f matrix;
                // The 64 pixels span 8 units across and the 32 pixels span 16 units up, so a unit
                // is 8 pixels wide and 2 high. The unit quad lands at x 52 to 60 and y 28.5 to
                // 30.5, clear of the texture's border, which ends at (49, 27).
                matrix.SetOrtho(-6.5f, 1.5f, -14.25f, 1.75f, -10.0f, 10.0f);
                device.SetProjectionMatrix(matrix);
                device.SetViewMatrix(Matrix4x4f::identity);
                DrawGIDebugViewOf(texture, shown, kGITextureCharting);
            });
        // This pixel lies inside the texture's rectangle. It shows that the view was drawn, so a
        // count of zero means a missing box and not a missing view.
        EXPECT_NE(kClear, At(pixels, 40, 8));
        int32_t count = 0;
        for (int32_t y = 28; y < kHeight; ++y)
            for (int32_t x = 50; x < kWidth; ++x)
                count += At(pixels, x, y) != kClear ? 1 : 0;
        return count;
    };
    EXPECT_LT(0, boxPixels(renderer));
    // A texture is an object but not a mesh renderer, so it has no box to draw, while its view
    // still appears.
    EXPECT_EQ(0, boxPixels(texture));
}

TEST_F(GIDebugViewsGLESTest, EachKindDecodesAsItsSettingsSay)
{
    AddDebugShaders();
    // An RGBM texel of range 5: 5 x (128 / 255) x (100, 50, 20) / 255.
    Texture2D& texture = NewTexture(2, 2, ColorRGBA32(100, 50, 20, 128));
    // The bit that says a format can be sampled. It is switched in the usage entry to choose
    // between the two ways of decoding irradiance.
    const uint32_t sample = 1u << GraphicsCaps::kFormatUsageSample;
    struct Row
    {
        int32_t kind;
        bool sharedExponentSamples;
        int32_t colourSpace;
        // Take red in the first row: 5 x 128 / 255 x 100 / 255 is about 0.984, and raised to 2.2
        // about 0.966, which is 246 of 255. In colour space 1 the power is left out, giving 251.
        // When the shared exponent format can be sampled the range isn't applied, so 100 / 255
        // raised to 2.2 gives 32.
        Texel expected;
    };
    // In gamma space (0) irradiance and emission are raised to 2.2; the other kinds are shown as
    // they are.
    const Row rows[] = {
        {kGITextureIrradiance, false, 0, {246, 54, 7, 255}},
        {kGITextureIrradiance, false, 1, {251, 125, 50, 255}},
        {kGITextureIrradiance, true, 0, {32, 7, 1, 255}},
        {kGITextureEmissive, false, 0, {32, 7, 1, 255}},
        {kGITextureCharting, false, 0, {100, 50, 20, 255}},
        {kGITextureBakedCharting, false, 0, {100, 50, 20, 255}},
    };
    for (const Row& row : rows)
    {
        s_ColourSpace = row.colourSpace;
        SetActiveColorSpaceQuery([] { return s_ColourSpace; });
        uint32_t& usage = GetGraphicsCapsForUpdate().formatUsage[73];
        // The bit is forced on or off for each row and the others are kept, so the result doesn't
        // depend on what the host's device supports.
        usage = row.sharedExponentSamples ? (usage | sample) : (usage & ~sample);
        const std::vector<Texel> pixels = Render(
            [&]
            {
                const uint32_t channels =
                    SetGITextureMaterial(texture, row.kind, Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0), 0.0f);
                // The assertion leaves only this lambda, so Render still reads back, releases its
                // target and ends the frame.
                ASSERT_NE(kGIDebugPassFailed, channels);
                GfxDevice& device = *m_GLES.Get();
                Matrix4x4f matrix;
                // Maps the unit quad onto the whole target, so the pixel at (10, 10) is well
                // inside it.
                matrix.SetOrtho(0, 1, 0, 1, -1, 1);
                device.SetProjectionMatrix(matrix);
                device.SetViewMatrix(Matrix4x4f::identity);
                DrawMeshNow(channels, NewQuad(), 0, Matrix4x4f::identity);
            });
        const Texel pixel = At(pixels, 10, 10);
        // A tolerance of 2 allows for rounding in the shader's arithmetic and in the 8-bit target.
        for (int32_t c = 0; c < 4; ++c)
            EXPECT_NEAR(row.expected[c], pixel[c], 2) << "kind " << row.kind << " channel " << c;
    }
}

TEST_F(GIDebugViewsGLESTest, WithoutTheShadersTheSetUpsFailAndNothingIsDrawn)
{
    Texture2D& texture = NewTexture(4, 2, ColorRGBA32(10, 200, 30, 255));
    // AddDebugShaders isn't called, so the mapper has none of the debug shaders and each set-up
    // must return its failure value instead of a channel mask.
    EXPECT_EQ(kGIDebugPassFailed, SetUnlitColorMaterial(ColorRGBAf(1, 1, 1, 1)));
    EXPECT_EQ(kGIDebugPassFailed, SetUV1sAsPositionsMaterial(ColorRGBAf(1, 1, 1, 1), Vector4f(1, 1, 0, 0), 0));
    EXPECT_EQ(kGIDebugPassFailed,
              SetGITextureMaterial(texture, kGITextureAlbedo, Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0), 0.0f));
    const std::vector<Texel> pixels = Render([&] { DrawGITextureView(&texture, nullptr, kGITextureAlbedo, 1.0f); });
    // The whole image is compared, so not even a border may be drawn when the shaders are missing.
    EXPECT_EQ(std::vector<Texel>(pixels.size(), kClear), pixels);
}
} // namespace
