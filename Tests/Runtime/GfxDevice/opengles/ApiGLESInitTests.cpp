/*
 * Tests what initialising the GLES wrapper records about a driver: entry points, extension bits,
 * names, limits and feature flags. The fixture can start the wrapper with a command-line option,
 * or run just the capability fill again after a test has swapped driver answers or context
 * services. The results land in the shared GraphicsCaps and its GLES part, which the tests read
 * back. The last tests feed the extension parser directly, without a context.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include "Runtime/GfxDevice/opengles/GLESExtensions.h"
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Runtime/Shaders/GraphicsCapsScriptBindings.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// The service callback is a plain function pointer and cannot carry state, so a test passes its
// value through this static.
int32_t s_DeviceGeneration = 0;
int32_t DeviceGeneration()
{
    return s_DeviceGeneration;
}

// Answers a test fakes in the wrapper's entry-point table; every other query reaches the driver.
const char* s_FakeVersion = nullptr;
// Integer queries to answer in place of the driver, by enum; a query not listed is passed on.
std::map<GLenum, GLint> s_FakeIntegers;
PFNGLGETSTRINGPROC s_DriverGetString = nullptr;
PFNGLGETINTEGERVPROC s_DriverGetIntegerv = nullptr;
// Passes on through the saved pointer and not through the wrapper's table, since the table points
// at this function while the fake is in place and the call would never end.
const GLubyte* GL_APIENTRY FakeGetString(GLenum name)
{
    if (name == GL_VERSION && s_FakeVersion != nullptr)
        return reinterpret_cast<const GLubyte*>(s_FakeVersion);
    return s_DriverGetString(name);
}
// Writes a single integer for a faked query, so it suits limits with one value and not queries
// that return an array.
void GL_APIENTRY FakeGetIntegerv(GLenum name, GLint* value)
{
    const auto fake = s_FakeIntegers.find(name);
    if (fake != s_FakeIntegers.end())
        *value = fake->second;
    else
        s_DriverGetIntegerv(name, value);
}

class ApiGLESInitTest : public GLESTestBase
{
protected:
    // The option has to be parsed before InitApi, which is when it takes effect. An empty string
    // serves as the option for a run without one.
    void InitWithOption(const char* option, int requestedLevel = 3)
    {
        // The parsed arguments are kept by pointer, so they must outlive the test.
        m_Args[0] = "test";
        m_Args[1] = option;
        ParseCommandLine(2, m_Args);
        InitApi(requestedLevel);
    }
    // The capability fill again on the initialised wrapper, through its entry points as the test left them.
    void Refill()
    {
        // Keeps the output of the repeated fill away from the console.
        CapturedOutput quiet;
        GLExtensionNameList names;
        CollectGLExtensions(api, names);
        InitGraphicsCapsGLES(api, GetGraphicsCapsForUpdate(), level, names);
    }
    // The same with the driver's version text and integer limits replaced where the test says.
    void RefillFaking(const char* version, const std::map<GLenum, GLint>& integers)
    {
        // The table is copied whole and put back after the refill, so the fakes last for this one
        // fill and later GL calls reach the driver again.
        const GLESEntryPoints saved = api.gl;
        // The driver's pointers must be taken before the table is overwritten; the fakes would
        // otherwise pass calls on to themselves.
        s_DriverGetString = api.gl.glGetString;
        s_DriverGetIntegerv = api.gl.glGetIntegerv;
        // Null leaves the driver's own version text in use, and an empty map does the same for the
        // integers.
        s_FakeVersion = version;
        s_FakeIntegers = integers;
        api.gl.glGetString = &FakeGetString;
        api.gl.glGetIntegerv = &FakeGetIntegerv;
        Refill();
        api.gl = saved;
        s_FakeVersion = nullptr;
        s_FakeIntegers.clear();
    }
    static const GraphicsCaps& Shared() { return GetGraphicsCaps(); }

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
    // The order counts as well as the number: type 4 comes before type 3.
    ASSERT_EQ(2, GetGraphicsCaps().supportedProgramTypeCount);
    EXPECT_EQ(4, GetGraphicsCaps().supportedProgramTypes[0]);
    EXPECT_EQ(3, GetGraphicsCaps().supportedProgramTypes[1]);
    EXPECT_EQ(GL_NO_ERROR, api.gl.glGetError());
}

TEST_F(ApiGLESInitTest, TheDeviceIsNamedByItsGLStringsWithTheOpenGLOrigin)
{
    InitApi(3);
    const std::string renderer = reinterpret_cast<const char*>(api.gl.glGetString(GL_RENDERER));
    const std::string version = reinterpret_cast<const char*>(api.gl.glGetString(GL_VERSION));
    EXPECT_EQ(renderer, Shared().rendererName.c_str());
    EXPECT_EQ(reinterpret_cast<const char*>(api.gl.glGetString(GL_VENDOR)), Shared().vendorName);
    EXPECT_EQ(version, Shared().versionName.c_str());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(0u, std::string(Shared().fullVersionName.c_str()).rfind("OpenGL ES 3.", 0))
        << Shared().fullVersionName.c_str();
    // "OpenGL ES 3.2 Mesa 22.3.6": the driver is the fourth word.
    std::istringstream words(version);
    std::string word;
    for (int i = 0; i < 4; ++i)
        words >> word;
    EXPECT_EQ(word, Shared().driverName.c_str());
    // Both IDs are expected to be 0 on this path, where the device is known by its GL strings.
    EXPECT_EQ(0, Shared().vendorId);
    EXPECT_EQ(0, Shared().deviceId);
    EXPECT_TRUE(Shared().bottomLeftTargetOrigin);
    EXPECT_FALSE(Shared().reversedDepth);
    // What scripts read as SystemInfo.graphicsDeviceName.
    EXPECT_NE("", ScriptingGraphicsCaps::GetGraphicsDeviceName());
    EXPECT_EQ(renderer, ScriptingGraphicsCaps::GetGraphicsDeviceName().c_str());
}

TEST_F(ApiGLESInitTest, VersionTextsGiveTheFullVersionAndTheDriverWord)
{
    InitApi(3);
    // The first text has three words, so there is no fourth and the driver reads "n/a". The second
    // lacks the "OpenGL" prefix and gets it added, yet its driver word is still counted in the
    // text as given: the fourth is "Baz". The third keeps its text, and its fourth word is
    // "Vendor".
    const struct
    {
        const char* version;
        const char* fullVersion;
        const char* driver;
    } cases[] = {
        {"OpenGL ES 3.0", "OpenGL ES 3.0", "n/a"},
        {"3.3 Foo Bar Baz", "OpenGL 3.3 Foo Bar Baz", "Baz"},
        {"OpenGL ES 3.2 Vendor 1.0", "OpenGL ES 3.2 Vendor 1.0", "Vendor"},
    };
    for (const auto& c : cases)
    {
        RefillFaking(c.version, {});
        EXPECT_EQ(c.version, Shared().versionName) << c.version;
        EXPECT_EQ(c.fullVersion, Shared().fullVersionName) << c.version;
        EXPECT_EQ(c.driver, Shared().driverName) << c.version;
    }
}

TEST_F(ApiGLESInitTest, LimitsComeFromTheirQueriesWithinTheEnginesBounds)
{
    InitApi(3);
    // The driver's real answer, read before anything is faked; one case below expects it
    // unchanged.
    GLint renderbufferSize = 0;
    api.gl.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSize);
    // Colour attachments are held between 1 and 8, so 12 gives 8 and 0 gives 1, and 48 texture
    // units are cut to 32. The render texture size follows the renderbuffer limit and not the
    // texture limit: faking GL_MAX_TEXTURE_SIZE as 1234 changes maxTextureSize but leaves
    // maxRenderTextureSize at the driver's value.
    const struct
    {
        GLenum query;
        GLint answer;
        // A pointer to member lets one loop check a different field in each case.
        int32_t GraphicsCaps::*field;
        int32_t expected;
    } cases[] = {
        {GL_MAX_COLOR_ATTACHMENTS, 12, &GraphicsCaps::maxRenderTargets, 8},
        {GL_MAX_COLOR_ATTACHMENTS, 0, &GraphicsCaps::maxRenderTargets, 1},
        {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 48, &GraphicsCaps::maxTextureUnits, 32},
        {GL_MAX_RENDERBUFFER_SIZE, 1234, &GraphicsCaps::maxRenderTextureSize, 1234},
        {GL_MAX_TEXTURE_SIZE, 1234, &GraphicsCaps::maxRenderTextureSize, renderbufferSize},
        {GL_MAX_TEXTURE_SIZE, 1234, &GraphicsCaps::maxTextureSize, 1234},
        {GL_MAX_CUBE_MAP_TEXTURE_SIZE, 1234, &GraphicsCaps::maxCubemapSize, 1234},
    };
    for (const auto& c : cases)
    {
        // One query is faked per round, so a changed field can be traced to that query.
        RefillFaking(nullptr, {{c.query, c.answer}});
        EXPECT_EQ(c.expected, Shared().*c.field)
            << "query 0x" << std::hex << c.query << std::dec << " answering " << c.answer;
    }
}

TEST_F(ApiGLESInitTest, DevicesAfterGeneration17AreNewerAndOnTier1)
{
    InitApi(3);
    // The services are copied, one callback is replaced and the set is stored again, so the other
    // services keep working.
    GLESContextServices services = GetGLESContextServices();
    services.getDeviceGeneration = &DeviceGeneration;
    SetGLESContextServices(services);
    // The border lies between 17 and 18, hence both are listed. The tier takes the same value as
    // the newer-device flag.
    const struct
    {
        int32_t generation;
        int32_t newer;
    } cases[] = {{0, 0}, {17, 0}, {18, 1}, {39, 1}};
    for (const auto& c : cases)
    {
        s_DeviceGeneration = c.generation;
        // The generation is read during the capability fill, so changing the static has no effect
        // until the fill runs again.
        Refill();
        EXPECT_EQ(c.newer, Caps().isNewerDevice) << "generation " << c.generation;
        EXPECT_EQ(c.newer, Shared().graphicsTier) << "generation " << c.generation;
    }
}

TEST_F(ApiGLESInitTest, FeatureFlagsFollowTheLevel)
{
    // Level 1 runs without extensions, because a driver extension could otherwise switch on a
    // feature that the level itself does not bring.
    const struct
    {
        int level;
        const char* option;
        // sRGB reads and writes, native shadow maps, 3D textures, shadow samplers (core in ES 3 whether
        // the driver names the extension or not), depth render textures that shaders sample
        bool es3Features;
        int32_t npot;
    } cases[] = {{1, "-no-extensions", false, 1}, {2, "", true, 2}, {3, "", true, 2}, {4, "", true, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level));
        InitWithOption(c.option, c.level);
        ASSERT_EQ(c.level, level);
        EXPECT_EQ(c.es3Features, Shared().hasSRGBReadWrite);
        EXPECT_EQ(c.es3Features, Shared().hasNativeShadowMaps);
        EXPECT_EQ(c.es3Features, Shared().has3DTextures);
        EXPECT_EQ(c.es3Features, Shared().gles.hasShadowSamplers);
        EXPECT_EQ(c.es3Features, Shared().hasNativeDepthTexture);
        EXPECT_EQ(c.npot, Shared().npotSupport);
        EXPECT_EQ(c.npot, Shared().npotRenderTextureSupport);
        // Per-target blending starts with desktop OpenGL 4.0.
        EXPECT_FALSE(Shared().hasIndependentBlend);
        // Called by hand so the next level starts from a fresh wrapper. The InitApi after the loop
        // gives the framework's own TearDown something to take down.
        TearDown();
    }
    // Level 3 copies images through the driver's extension.
    InitApi(3);
    // 31 is 0x1F: the five lowest bits are set and no others.
    EXPECT_EQ(31u, Shared().copyTextureSupport);
}

TEST_F(ApiGLESInitTest, AdvancedBlendingNeedsItsExtensionsUnclamped)
{
    InitApi(3);
    ASSERT_TRUE(HasGLExtension(kGL_KHR_blend_equation_advanced));
    EXPECT_TRUE(Shared().hasAdvancedBlendOps);
    // The coherent variant follows its own extension, which this driver may or may not report, so
    // the two are compared instead of expecting a fixed value.
    EXPECT_EQ(HasGLExtension(kGL_KHR_blend_equation_advanced_coherent), Shared().hasAdvancedBlendOpsCoherent);
    TearDown();
    InitWithOption("-force-clamped");
    EXPECT_FALSE(Shared().hasAdvancedBlendOps);
    EXPECT_FALSE(Shared().hasAdvancedBlendOpsCoherent);
}

TEST_F(ApiGLESInitTest, PlatformForcesPowerVRFlagsWhateverTheRenderer)
{
    InitApi(3);
    // The renderer text does not contain the name, which shows that the flags checked below do not
    // come from matching it.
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
    // The lookup by name is checked separately, since it takes the wrapper and a string and not a
    // bit.
    EXPECT_FALSE(HasGLExtensionByName(api, "GL_EXT_debug_label"));
    // Core features of the level stay.
    EXPECT_TRUE(Caps().has32BitIndices);
    // Debug labels come from an extension alone, so they go, whereas 32-bit indices belong to the
    // level.
    EXPECT_FALSE(Caps().hasDebugLabel);
}

TEST_F(ApiGLESInitTest, ForceClampedKeepsExtensionOnlyFeaturesOff)
{
    // The first run proves that the driver offers these features. Without it, finding them off
    // after the clamped start would say nothing about the option.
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
    // A maximum of 1 is how anisotropy reads when it is off, not 0.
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
    // Context and capabilities are prepared step by step here, so that the capture is in place
    // when api.Init writes its lines.
    ASSERT_TRUE(InitMainGLESTestContext());
    ResetGraphicsCaps();
    CapturedOutput output;
    level = 3;
    api.Init(context, level);
    EXPECT_TRUE(output.HasConsoleLineStartingWith("Renderer: "));
    EXPECT_TRUE(output.HasConsoleLineStartingWith("Vendor:   "));
    EXPECT_TRUE(output.HasConsoleLineStartingWith("Version:  OpenGL ES 3."));
    // The line break is part of the expected text, so the level must be exactly 3 and not a longer
    // number that begins with 3.
    EXPECT_TRUE(output.HasConsoleLineStartingWith("GLES:     3\n"));
    // The extension list begins with a blank, as JoinGLExtensions puts one before each name.
    EXPECT_TRUE(output.HasConsoleLineStartingWith(" GL_"));
}

// An input text with the bits it must set in each of the two sets; a bit not listed must be clear.
struct ParseCase
{
    const char* text;
    std::vector<int> glBits;
    std::vector<int> webBits;
};

TEST(GLESExtensionsTest, ParsesNamesIntoBits)
{
    // Names match as a whole: an added "X" or a longer ending sets nothing, even where a known
    // name is its beginning. Double and trailing blanks are harmless. The prefix decides the set,
    // so WEBGL_depth_texture sets a web bit while GL_WEBGL_depth_texture sets a GL bit.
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
        // Splits the text into pointer and length pairs that point into the literal, so nothing is
        // copied and the names are not null-terminated.
        while (*p != '\0')
        {
            while (*p == ' ')
                ++p;
            const char* start = p;
            while (*p != '\0' && *p != ' ')
                ++p;
            // After trailing blanks start already stands at the end of the text; the check keeps
            // an empty name out of the list.
            if (p > start)
                names.push_back({start, size_t(p - start)});
        }
        // Parsing has to replace the bits of the previous case, because the loops below check the
        // full range of both sets and not just the expected ones.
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
    // Pins the numeric positions of two enumerators, so an entry inserted before either of them
    // makes this test fail.
    EXPECT_EQ(144, int(kGL_WEBGL_depth_texture));
    EXPECT_EQ(10, int(kWEBGL_depth_texture));
    // Parsing an empty list clears the bits, which are global, so the last case does not leak into
    // other tests.
    ParseGLExtensions({});
}

TEST(GLESExtensionsTest, JoinStartsWithBlankAndEmptyListGivesEmptyText)
{
    EXPECT_EQ("", JoinGLExtensions({}));
    // The length is given beside the text, 4 for "GL_A", and each name is joined with a blank in
    // front. An empty list therefore gives no blank at all.
    GLExtensionNameList names = {{"GL_A", 4}, {"GL_B", 4}};
    EXPECT_EQ(" GL_A GL_B", JoinGLExtensions(names));
}
} // namespace
