#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/opengles/GLESExtensions.h"
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/Shaders/GraphicsCapsScriptBindings.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
int32_t s_DeviceGeneration = 0;
int32_t DeviceGeneration()
{
    return s_DeviceGeneration;
}

class ApiGLESInitTest : public GLESTestBase
{
protected:
    void InitWithOption(const char* option)
    {
        // The parsed arguments are kept by pointer, so they must outlive the test.
        m_Args[0] = "test";
        m_Args[1] = option;
        ParseCommandLine(2, m_Args);
        InitApi(3);
    }
    // The capability fill again on the initialised wrapper, through its entry points as the test left them.
    void Refill()
    {
        CapturedOutput quiet;
        GLExtensionNameList names;
        CollectGLExtensions(api, names);
        InitGraphicsCapsGLES(api, GetGraphicsCapsForUpdate(), level, names);
    }

private:
    const char* m_Args[2] = {};
};

TEST_F(ApiGLESInitTest, Level3OnAnES32DriverKeepsLevelAndFillsCoreSlots)
{
    InitApi(3);
    EXPECT_EQ(3, level);
    EXPECT_EQ(3, Caps().level);
    EXPECT_NE(nullptr, api.gl.glDispatchCompute);
    EXPECT_NE(nullptr, api.gl.glTexStorage2D);
    // llvmpipe reports these extensions; their entry points come from EGL, not from the GL library.
    ASSERT_TRUE(HasGLExtension(kGL_EXT_debug_label));
    EXPECT_NE(nullptr, api.gl.glLabelObjectEXT);
    EXPECT_NE(nullptr, api.gl.glPushGroupMarkerEXT);
    EXPECT_NE(nullptr, api.gl.glDebugMessageInsert);
    ASSERT_EQ(2, GetGraphicsCaps().supportedProgramTypeCount);
    EXPECT_EQ(4, GetGraphicsCaps().supportedProgramTypes[0]);
    EXPECT_EQ(3, GetGraphicsCaps().supportedProgramTypes[1]);
    EXPECT_EQ(GL_NO_ERROR, api.gl.glGetError());
}

TEST_F(ApiGLESInitTest, ScriptsSeeTheGLRendererAsTheDeviceName)
{
    InitApi(3);
    const char* renderer = reinterpret_cast<const char*>(api.gl.glGetString(GL_RENDERER));
    ASSERT_NE(nullptr, renderer);
    EXPECT_NE("", ScriptingGraphicsCaps::GetGraphicsDeviceName());
    EXPECT_EQ(renderer, ScriptingGraphicsCaps::GetGraphicsDeviceName());
    EXPECT_EQ(reinterpret_cast<const char*>(api.gl.glGetString(GL_VENDOR)), GetGraphicsCaps().vendorName);
}

TEST_F(ApiGLESInitTest, DevicesAfterGeneration17AreNewer)
{
    InitApi(3);
    GLESContextServices services = GetGLESContextServices();
    services.getDeviceGeneration = &DeviceGeneration;
    SetGLESContextServices(services);
    const struct
    {
        int32_t generation;
        int32_t newer;
    } cases[] = {{0, 0}, {17, 0}, {18, 1}, {39, 1}};
    for (const auto& c : cases)
    {
        s_DeviceGeneration = c.generation;
        Refill();
        EXPECT_EQ(c.newer, Caps().isNewerDevice) << "generation " << c.generation;
    }
}

TEST_F(ApiGLESInitTest, PlatformForcesPowerVRFlagsWhateverTheRenderer)
{
    InitApi(3);
    EXPECT_EQ(nullptr, std::strstr(Caps().renderer.c_str(), "PowerVR"));
    EXPECT_TRUE(Caps().isPowerVR);
    EXPECT_TRUE(Caps().isTileBasedGPU);
    EXPECT_TRUE(Caps().hasHiddenSurfaceRemoval);
    EXPECT_TRUE(Caps().avoidFramebufferInvalidate);
    EXPECT_FALSE(Caps().useFramebufferInvalidate);
}

TEST_F(ApiGLESInitTest, NoExtensionsOptionSetsNoBit)
{
    InitWithOption("-no-extensions");
    for (int e = 0; e < kGLExtensionCount; ++e)
        EXPECT_FALSE(HasGLExtension(GLExtension(e))) << e;
    for (int e = 0; e < kWebGLExtensionCount; ++e)
        EXPECT_FALSE(HasWebGLExtension(WebGLExtension(e))) << e;
    EXPECT_FALSE(HasGLExtensionByName(api, "GL_EXT_debug_label"));
    // Core features of the level stay.
    EXPECT_TRUE(Caps().has32BitIndices);
    EXPECT_FALSE(Caps().hasDebugLabel);
}

TEST_F(ApiGLESInitTest, ForceClampedKeepsExtensionOnlyFeaturesOff)
{
    InitApi(3);
    // The same driver without the option reports them.
    ASSERT_TRUE(Caps().hasBaseVertex);
    ASSERT_TRUE(Caps().hasSRGBDecode);
    ASSERT_GT(Caps().maxAnisotropy, 1);
    ASSERT_TRUE(Caps().hasMirrorOnce);
    ASSERT_NE(0u, GetGraphicsCaps().formatUsage[97] & 0x1); // DXT1 sampling
    TearDown();

    InitWithOption("-force-clamped");
    EXPECT_TRUE(Caps().forceClamped);
    EXPECT_FALSE(Caps().hasBaseVertex);
    EXPECT_FALSE(Caps().hasSRGBDecode);
    EXPECT_EQ(1, Caps().maxAnisotropy);
    EXPECT_FALSE(Caps().hasMirrorOnce);
    EXPECT_FALSE(Caps().hasBlendAdvancedCoherent);
    EXPECT_EQ(0u, GetGraphicsCaps().formatUsage[97] & 0x1);
    // What the level itself implies stays on.
    EXPECT_TRUE(Caps().has32BitIndices);
    EXPECT_TRUE(Caps().hasTextureStorage);
    EXPECT_TRUE(Caps().isComputeLevel);
    EXPECT_EQ(0, Caps().copyTextureSupport); // level 3 has image copies only through extensions
}

TEST_F(ApiGLESInitTest, ConsoleShowsDriverLinesAndExtensions)
{
    ASSERT_TRUE(InitMainGLESTestContext());
    ResetGraphicsCaps();
    CapturedOutput output;
    level = 3;
    api.Init(context, level);
    EXPECT_TRUE(output.HasConsoleLineStartingWith("Renderer: "));
    EXPECT_TRUE(output.HasConsoleLineStartingWith("Vendor:   "));
    EXPECT_TRUE(output.HasConsoleLineStartingWith("Version:  OpenGL ES 3."));
    EXPECT_TRUE(output.HasConsoleLineStartingWith("GLES:     3\n"));
    EXPECT_TRUE(output.HasConsoleLineStartingWith(" GL_"));
}

struct ParseCase
{
    const char* text;
    std::vector<int> glBits;
    std::vector<int> webBits;
};

TEST(GLESExtensionsTest, ParsesNamesIntoBits)
{
    const ParseCase cases[] = {
        {"GL_KHR_debug GL_EXT_sRGB", {kGL_KHR_debug, kGL_EXT_sRGB}, {}},
        {"GL_KHR_debug  GL_OES_depth24 ", {kGL_KHR_debug, kGL_OES_depth24}, {}},
        {"GL_KHR_debugX GL_EXT_sRGB_write_controlled", {}, {}},
        {"WEBGL_depth_texture", {}, {kWEBGL_depth_texture}},
        {"GL_WEBGL_depth_texture", {kGL_WEBGL_depth_texture}, {}},
        {"GLX_MESA_query_renderer", {kGLX_MESA_query_renderer}, {}},
    };
    for (const ParseCase& c : cases)
    {
        GLExtensionNameList names;
        const char* p = c.text;
        while (*p != '\0')
        {
            while (*p == ' ')
                ++p;
            const char* start = p;
            while (*p != '\0' && *p != ' ')
                ++p;
            if (p > start)
                names.push_back({start, size_t(p - start)});
        }
        ParseGLExtensions(names);
        for (int e = 0; e < kGLExtensionCount; ++e)
        {
            bool expected = std::find(c.glBits.begin(), c.glBits.end(), e) != c.glBits.end();
            EXPECT_EQ(expected, HasGLExtension(GLExtension(e))) << c.text << " bit " << e;
        }
        for (int e = 0; e < kWebGLExtensionCount; ++e)
        {
            bool expected = std::find(c.webBits.begin(), c.webBits.end(), e) != c.webBits.end();
            EXPECT_EQ(expected, HasWebGLExtension(WebGLExtension(e))) << c.text << " web bit " << e;
        }
    }
    EXPECT_EQ(144, int(kGL_WEBGL_depth_texture));
    EXPECT_EQ(10, int(kWEBGL_depth_texture));
    ParseGLExtensions({});
}

TEST(GLESExtensionsTest, JoinStartsWithBlankAndEmptyListGivesEmptyText)
{
    EXPECT_EQ("", JoinGLExtensions({}));
    GLExtensionNameList names = {{"GL_A", 4}, {"GL_B", 4}};
    EXPECT_EQ(" GL_A GL_B", JoinGLExtensions(names));
}
} // namespace
