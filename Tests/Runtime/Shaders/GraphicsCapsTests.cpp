/*
 * Checks the graphics capability table: format support and its fallbacks, the filling from older
 * per-format flags, GPU requirement messages, the deferred rendering flags and the values scripts
 * read. The tests write to one global capabilities object through the fixture, then query it
 * directly or through the scripting functions. That object and the color space query are set up
 * anew for each test and put back afterwards, so test order does not matter.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/GraphicsCapsScriptBindings.h"

namespace
{
// Lives at file level because the query is installed as a plain function pointer and cannot carry
// state of its own.
int32_t s_ColorSpace = 0;
int32_t QueryColorSpace()
{
    return s_ColorSpace;
}

class GraphicsCapsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        s_ColorSpace = 0;
        SetActiveColorSpaceQuery(&QueryColorSpace);
    }
    void TearDown() override
    {
        ResetGraphicsCaps();
        SetActiveColorSpaceQuery(nullptr);
    }
    GraphicsCaps& Caps() { return GetGraphicsCapsForUpdate(); }
    static GraphicsFormat F(int value) { return static_cast<GraphicsFormat>(value); }
};

TEST_F(GraphicsCapsTest, FallbackChainsEndWithoutSupport)
{
    for (int format = 0; format < static_cast<int>(kGraphicsFormatCount); ++format)
    {
        // With no usage bits set, each lookup has to walk its fallback chain to the end. A chain
        // that led back to itself would never return here, so this loop also guards edits to the
        // fallback table.
        EXPECT_FALSE(Caps().IsFormatSupported(F(format), 0, 1)) << format;
        EXPECT_EQ(0u, Caps().GetCompatibleFormat(F(format), 0)) << format;
    }
    // 67 falls back to 66.
    Caps().formatUsage[66] = 1u;
    // Usage 0 is bit 0 of an entry, and only 66 has it. With a last argument of 0 the lookup sees
    // 67 alone and fails, with 1 it goes on to 66 and succeeds, and with 2 it fails again.
    EXPECT_FALSE(Caps().IsFormatSupported(F(67), 0, 0));
    EXPECT_TRUE(Caps().IsFormatSupported(F(67), 0, 1));
    EXPECT_FALSE(Caps().IsFormatSupported(F(67), 0, 2));
    EXPECT_EQ(66u, Caps().GetCompatibleFormat(F(67), 0));
    EXPECT_EQ(0u, Caps().GetCompatibleFormat(F(0), 0));
}

TEST_F(GraphicsCapsTest, ScriptingFormatQueries)
{
    // Sets all bits, so a refusal below comes from the scripting checks and not from a missing
    // usage bit.
    for (uint32_t& usage : Caps().formatUsage)
        usage = 0xFFFFFFFFu;
    for (int usage = 0; usage < 16; ++usage)
        EXPECT_FALSE(ScriptingGraphicsCaps::IsFormatSupported(0, usage)) << usage;
    // 66 has no render-texture equivalent, 67 has one.
    EXPECT_FALSE(ScriptingGraphicsCaps::IsFormatSupported(66, 3));
    EXPECT_TRUE(ScriptingGraphicsCaps::IsFormatSupported(67, 3));
    // The same format passes for usage 2, which shows that usage 3 was refused for the missing
    // render-texture equivalent.
    EXPECT_TRUE(ScriptingGraphicsCaps::IsFormatSupported(66, 2));

    for (uint32_t& usage : Caps().formatUsage)
        usage = 0;
    // A block format sampled only through its fallback does not count; a plain one does.
    Caps().formatUsage[8] = 1u;
    Caps().formatUsage[66] = 1u;
    EXPECT_FALSE(ScriptingGraphicsCaps::SupportsTextureFormat(53));
    const TextureFormat plain = GetGraphicsFormatTextureFormat(F(67));
    // Makes sure the texture format leads back to 67. The entry of 67 is 0, so the next check can
    // pass only through the fallback to 66.
    ASSERT_EQ(F(67), GetGraphicsFormatFromTextureFormat(plain, false));
    EXPECT_TRUE(ScriptingGraphicsCaps::SupportsTextureFormat(plain));
}

TEST_F(GraphicsCapsTest, LegacySupportFillsUsage)
{
    uint8_t textures[66] = {};
    uint8_t renderTextures[29] = {};
    textures[4] = 1;       // RGBA32: linear and sRGB entries
    renderTextures[0] = 1; // ARGB32: bit 3 on both entries
    Caps().InitFormatUsageFromLegacy(0x40u, textures, renderTextures);
    const GraphicsFormat linear = GetGraphicsFormatFromTextureFormat(static_cast<TextureFormat>(4), false);
    const GraphicsFormat srgb = GetGraphicsFormatFromTextureFormat(static_cast<TextureFormat>(4), true);
    // 0x153 is bits 0, 1, 4, 6 and 8. The mask leaves out bit 3, which comes from the render
    // texture table and is checked separately below.
    EXPECT_EQ(0x153u, Caps().formatUsage[linear] & 0x153u);
    EXPECT_EQ(0x153u, Caps().formatUsage[srgb] & 0x153u);
    // This entry is compared whole: 0x152 is the same set without bit 0, although neither table
    // names the format.
    EXPECT_EQ(0x152u, Caps().formatUsage[100]);
    const GraphicsFormat rtLinear = GetGraphicsFormatFromRenderTextureFormat(static_cast<RenderTextureFormat>(0), false);
    const GraphicsFormat rtSRGB = GetGraphicsFormatFromRenderTextureFormat(static_cast<RenderTextureFormat>(0), true);
    EXPECT_NE(0u, Caps().formatUsage[rtLinear] & 8u);
    EXPECT_NE(0u, Caps().formatUsage[rtSRGB] & 8u);
}

TEST_F(GraphicsCapsTest, GPURequirements)
{
    struct Case
    {
        int32_t renderer;
        int32_t level, major, minor;
        const char* expected;
    };
    // The required version follows the renderer and the level. For OpenGLES3x, level 2 passes with
    // 3.0, level 3 refuses 3.0 because it needs 3.1, and level 4 passes with 3.2. A major version
    // of 0 at level 2 gives the message without a version, while level 7 passes with 0.0. An empty
    // text means the GPU is accepted.
    const Case cases[] = {
        {kGfxRendererOpenGLES3x, 2, 0, 0, "Your GPU (TestGPU) or driver doesn't support OpenGL ES 3"},
        {kGfxRendererOpenGLES3x, 2, 2, 0,
         "OpenGL ES 3.0 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 2.0"},
        {kGfxRendererOpenGLES3x, 2, 3, 0, ""},
        {kGfxRendererOpenGLES3x, 3, 3, 0,
         "OpenGL ES 3.1 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {kGfxRendererOpenGLES3x, 4, 3, 2, ""},
        {kGfxRendererOpenGLES20, 1, 1, 9,
         "OpenGL ES 2.0 is required. Your GPU (TestGPU) or OpenGL ES drivers only supports OpenGL 1.9"},
        {kGfxRendererOpenGLES20, 1, 2, 0, ""},
        {kGfxRendererOpenGLESOther, 6, 3, 1,
         "OpenGL 3.2 is required. Your GPU (TestGPU) or OpenGL drivers only supports OpenGL 3.1"},
        {kGfxRendererOpenGLESOther, 6, 3, 2, ""},
        {kGfxRendererMetal, 0, 0, 0, ""},
        {kGfxRendererOpenGLES3x, 7, 0, 0, ""},
    };
    Caps().rendererName = "TestGPU";
    for (const Case& c : cases)
    {
        Caps().gles.level = c.level;
        Caps().gles.majorVersion = c.major;
        Caps().gles.minorVersion = c.minor;
        EXPECT_EQ(std::string(c.expected), Caps().CheckGPUSupported(c.renderer).c_str())
            << c.renderer << " level " << c.level;
    }

    // Color space 1 demands sRGB reads and writes. Metal, accepted above, is now refused until the
    // capability is set, while kGfxRendererNone is accepted even without it.
    s_ColorSpace = 1;
    Caps().hasSRGBReadWrite = false;
    EXPECT_STREQ("Your GPU (TestGPU) or driver doesn't support linear rendering",
                 Caps().CheckGPUSupported(kGfxRendererMetal).c_str());
    EXPECT_STREQ("", Caps().CheckGPUSupported(kGfxRendererNone).c_str());
    Caps().hasSRGBReadWrite = true;
    EXPECT_STREQ("", Caps().CheckGPUSupported(kGfxRendererMetal).c_str());
}

TEST_F(GraphicsCapsTest, DeferredPathsFollowMemoryAndDevice)
{
    Caps().shaderCaps = 0x80u;
    Caps().formatUsage[144] = 8u;
    Caps().maxRenderTargets = 4;
    // FinishSetup works the flags out anew on each call, so the calls below can switch them on and
    // off again. A memory size of 449 turns both paths off.
    Caps().FinishSetup(kGfxRendererOpenGLES3x, 449);
    EXPECT_FALSE(Caps().supportsDeferredLighting);
    EXPECT_FALSE(Caps().supportsDeferredShading);
    // A size of 0 does not count as too little: both paths come on with otherwise unchanged
    // capabilities.
    Caps().FinishSetup(kGfxRendererOpenGLES3x, 0);
    EXPECT_TRUE(Caps().supportsDeferredLighting);
    EXPECT_TRUE(Caps().supportsDeferredShading);
    Caps().FinishSetup(kGfxRendererMetal, 2048);
    EXPECT_TRUE(Caps().supportsDeferredLighting);
    EXPECT_FALSE(Caps().supportsDeferredShading);
    // Deferred shading needs more than three render targets; four were enough above.
    Caps().maxRenderTargets = 3;
    Caps().FinishSetup(kGfxRendererOpenGLES3x, 2048);
    EXPECT_FALSE(Caps().supportsDeferredShading);
    // Without bit 3 on entry 144 deferred lighting goes too, even with plenty of memory.
    Caps().formatUsage[144] = 0;
    Caps().FinishSetup(kGfxRendererOpenGLES3x, 2048);
    EXPECT_FALSE(Caps().supportsDeferredLighting);
}

TEST_F(GraphicsCapsTest, ScriptingValues)
{
    // The fraction is cut off, not rounded: 511.9 is reported as 511.
    Caps().videoMemoryMB = 511.9f;
    Caps().rendererName = "Mesa llvmpipe";
    Caps().copyTextureSupport = 31;
    EXPECT_EQ(511, ScriptingGraphicsCaps::GetGraphicsMemorySize());
    EXPECT_STREQ("Mesa llvmpipe", ScriptingGraphicsCaps::GetGraphicsDeviceName().c_str());
    EXPECT_EQ(31, ScriptingGraphicsCaps::GetCopyTextureSupport());
    // Only the strings are emptied; numeric capabilities such as the copy support keep their
    // values.
    Caps().ClearStrings();
    EXPECT_STREQ("", ScriptingGraphicsCaps::GetGraphicsDeviceName().c_str());
    EXPECT_EQ(31, ScriptingGraphicsCaps::GetCopyTextureSupport());
}
} // namespace
