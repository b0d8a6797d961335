#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/SplashScreenSettings.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Graphics/SplashScreenDrawing.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Graphics/Sprite/BuiltinResourceFile.h"
#include "Tests/Runtime/Graphics/Sprite/SpriteTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tools/DataTool/Sprites/SpriteWriter.h"

namespace
{
double s_Now = 0;
SplashScreenSettings* s_Settings = nullptr;

double FakeNow()
{
    return s_Now;
}
const SplashScreenSettings* FakeSettings()
{
    return s_Settings;
}

class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 640; }
    int32_t GetHeight() const override { return 480; }
};

// The player's splash hooks over the recording device, with an injected clock and settings, a
// 640 x 480 screen and "Hidden/Internal-GUITexture" in the shader name map.
class SplashScreenDrawingTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        m_Device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
        SpriteTest::SetUp();
        SetRealGfxDevice(&m_Device);
        // What a device reports once the pass's programs are bound.
        m_Device.shaderActive[kShaderFragment] = true;
        SetMetalGpuProgramFactory(&MakeEmptyGpuProgram);
        InitializePassApplication();
        InitScreenManager(new FixedScreen());
        InitializeBuiltinTextures();
        InitializeManagerContext();
        m_Mapper = &NewObject<ScriptMapper>();
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        m_Mapper->AddShader(MakePlainTestShader("Hidden/Internal-GUITexture", 1).GetInstanceID(),
                           core::string("Hidden/Internal-GUITexture"));

        m_Settings.ResetToDefaults();
        m_Settings.m_ShowSplashLogo = false;
        m_Settings.m_Animation = 0;
        m_Settings.m_LogoStyle = 0;
        m_Settings.m_OverlayOpacity = 0;
        m_Settings.m_BackgroundColor = ColorRGBAf(0.2f, 0.4f, 0.6f, 1);
        s_Settings = &m_Settings;
        s_Now = 100;
        PlayerSplashScreen::Reset();
        PlayerSplashScreen::Hooks hooks = PlayerSplashScreen::PlayerHooks();
        hooks.now = &FakeNow;
        hooks.settings = &FakeSettings;
        PlayerSplashScreen::SetHooks(hooks);
    }
    void TearDown() override
    {
        StopUsingBuiltinResourceFile(m_MadePersistentManager);
        PlayerSplashScreen::SetHooks(PlayerSplashScreen::Hooks{});
        PlayerSplashScreen::Reset();
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        CleanupBuiltinTextures();
        ReleaseScreenManager();
        CleanupPassApplication();
        SetMetalGpuProgramFactory(nullptr);
        SpriteTest::TearDown();
        SetRealGfxDevice(nullptr);
    }

    CountingDynamicVBO& VBO() { return *static_cast<CountingDynamicVBO*>(m_Device.GetDynamicVBO()); }

    ScriptMapper* m_Mapper = nullptr;
    SplashScreenSettings m_Settings{nullptr};
    TemporaryFolder m_Folder;
    bool m_MadePersistentManager = false;
};

// Immediate-mode vertices: position at 0, colour (four floats) at 24, texture coordinates at 40.
void ExpectCorners(const CountingDynamicVBO::Draw& draw, const float rect[4], const float uv[4], const float color[4])
{
    ASSERT_EQ(4u, draw.vertexCount);
    ASSERT_EQ(88u, draw.vertexStride);
    const float corners[4][4] = {{rect[0], rect[1], uv[0], uv[1]},
                                 {rect[0], rect[1] + rect[3], uv[0], uv[1] + uv[3]},
                                 {rect[0] + rect[2], rect[1] + rect[3], uv[0] + uv[2], uv[1] + uv[3]},
                                 {rect[0] + rect[2], rect[1], uv[0] + uv[2], uv[1]}};
    for (uint32_t v = 0; v < 4; ++v)
    {
        float position[3], rgba[4], texCoord[2];
        std::memcpy(position, draw.vertices.data() + v * 88, sizeof(position));
        std::memcpy(rgba, draw.vertices.data() + v * 88 + 24, sizeof(rgba));
        std::memcpy(texCoord, draw.vertices.data() + v * 88 + 40, sizeof(texCoord));
        EXPECT_NEAR(corners[v][0], position[0], 1e-3f) << v;
        EXPECT_NEAR(corners[v][1], position[1], 1e-3f) << v;
        EXPECT_NEAR(corners[v][2], texCoord[0], 1e-5f) << v;
        EXPECT_NEAR(corners[v][3], texCoord[1], 1e-5f) << v;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(color[i], rgba[i], 1e-5f) << v << " " << i;
    }
}
} // namespace

// 0.4 s into a two-second logo on a 640 x 480 screen: the frame is cleared to the background colour,
// then the background and the half-faded logo are drawn as pixel quads with half their colour (the
// shader doubles it); the device's matrices are given back.
TEST_F(SplashScreenDrawingTest, AFrameClearsAndDrawsItsQuadsInScreenPixelsAtHalfColour)
{
    Texture2D& texture = AlphaTexture(4, 4, [](int32_t, int32_t) { return true; });
    Sprite& logo = NewObject<Sprite>();
    logo.Initialize(&texture, Rectf{0, 0, 4, 4}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                    Vector4f(0, 0, 0, 0), false, 100, -1, nullptr, nullptr, false);
    m_Settings.m_Logos.push_back(SplashScreenSettings::SplashScreenLogo{PPtr<Sprite>(&logo), 2});
    PlayerSplashScreen::RenderFrame();
    ASSERT_TRUE(PlayerSplashScreen::HasDrawingMaterial());
    const Matrix4x4f projection = m_Device.GetProjectionMatrix();
    m_Device.clearColors.clear();
    VBO().draws.clear();

    s_Now = 100.4;
    PlayerSplashScreen::RenderFrame();
    ASSERT_EQ(1u, m_Device.clearColors.size());
    EXPECT_FLOAT_EQ(0.2f, m_Device.clearColors[0].r);
    EXPECT_FLOAT_EQ(0.6f, m_Device.clearColors[0].b);
    ASSERT_EQ(2u, VBO().draws.size());
    const float screen[4] = {0, 0, 640, 480}, whole[4] = {0, 0, 1, 1}, background[4] = {0.1f, 0.2f, 0.3f, 0.5f};
    ExpectCorners(VBO().draws[0], screen, whole, background);
    // Logo area 40, 0, 560 x 480; at 0.8 the square logo is 384 pixels, centred.
    const float square[4] = {128, 48, 384, 384}, halfWhite[4] = {0.5f, 0.5f, 0.5f, 0.25f};
    ExpectCorners(VBO().draws[1], square, whole, halfWhite);
    // Programs place the quads through the view-projection: pixel (640, 480) is the clip corner (1, 1).
    for (const CountingDynamicVBO::Draw& draw : VBO().draws)
    {
        const Vector3f corner = draw.viewProjection.MultiplyPoint3(Vector3f(640.0f, 480.0f, 0.0f));
        EXPECT_NEAR(1.0f, corner.x, 1e-5f);
        EXPECT_NEAR(1.0f, std::fabs(corner.y), 1e-5f);
    }

    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection.m_Data[i], m_Device.GetProjectionMatrix().m_Data[i]) << i;
}

// With no configured logos the engine logo is loaded from the built-in resources and shown alone; once
// the splash is done the next frame unloads it, sprite and texture.
TEST_F(SplashScreenDrawingTest, TheEngineLogoComesFromTheBuiltInResourcesAndGoesWhenTheSplashIsDone)
{
    // The engine logo as the data tool puts it into the built-in resources: a 64 x 16 image.
    Texture2DDescription image;
    image.width = 64;
    image.height = 16;
    image.pixels.assign(size_t(64) * 16 * 4, 255);
    SerializedFileWriter writer;
    std::string error;
    const std::string path = m_Folder / "vuruz default resources";
    ASSERT_TRUE(AddSplashScreenResources(writer, image, &error) && writer.WriteFile(path, &error)) << error;
    UseBuiltinResourceFile(path, m_MadePersistentManager);
    m_Settings.m_ShowSplashLogo = true;
    const BuiltinResourceTable& table = GetBuiltinResourceTable();
    const core::string name("VuruzSplash-cube.png");
    const int32_t spriteID = table.GetResourceInstanceID(&TypeRecords::Sprite, name);
    const int32_t textureID = table.GetResourceInstanceID(&TypeRecords::Texture2D, name);
    ASSERT_NE(0, spriteID);
    PlayerSplashScreen::RenderFrame();
    EXPECT_EQ(textureID, PlayerSplashScreen::GetCurrentLogoTexture());
    EXPECT_NE(nullptr, InstanceIDToObjectMap::find(spriteID));
    // Two seconds of logo, then the half-second fade.
    for (double now : {102.0, 102.5})
    {
        s_Now = now;
        PlayerSplashScreen::RenderFrame();
    }
    EXPECT_EQ(PlayerSplashScreen::kDone, PlayerSplashScreen::GetState());
    EXPECT_NE(nullptr, InstanceIDToObjectMap::find(spriteID));
    PlayerSplashScreen::RenderFrame();
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(spriteID));
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(textureID));
}
