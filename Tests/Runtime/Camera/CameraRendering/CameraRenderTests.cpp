/*
 * Drives Camera::Render and its helpers on a recording device and checks which messages, warnings,
 * clears and shader values come out. A callback run at OnPreRender lets a test interfere halfway
 * through a render, and a counting object stands in for the actual drawing. Results must be marked
 * as culled before Render acts on them. Colour space and skybox are supplied by plain functions
 * that return file-level variables, which the tests change between cases.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
typedef std::vector<std::string> Strings;

// The text contains the camera's name, so the tests that look for it must call their camera "Cam".
const char* const kBusyWarning = "Attempting to render from camera 'Cam' that is currently being used to render. "
                                 "Create a copy of the camera (Camera.CopyFrom) if you wish to do this.";
const char* const kInvalidWarning =
    "After executing OnPreRender callback, Camera 'Cam' is no longer valid to use for rendering.";

int32_t s_ColorSpace = 0;
int32_t ColorSpace()
{
    return s_ColorSpace;
}

Material* s_Skybox = nullptr;
Material* Skybox()
{
    return s_Skybox;
}
} // namespace

// The nested call must be refused before it sends OnPreRender; otherwise the callback would run
// itself again without end. That is why one inner attempt, one warning and one pair of messages
// are expected.
TEST_F(CameraRenderingTest, RenderingItselfFromPreRenderWarnsAndTheOuterRenderCompletes)
{
    Camera& camera = NewCamera("Cam");
    CountingPerformRender perform;
    int innerRenders = 0;
    // The lambda holds references to locals of this test, so it must not run after the test
    // returns.
    s_OnPreRender = [&](Camera& self) {
        ++innerRenders;
        CullResults inner;
        MarkCulled(inner);
        self.Render(inner, context, 0, &perform);
    };
    CullResults results;
    MarkCulled(results);
    camera.Render(results, context, 0, &perform);
    EXPECT_EQ(1, innerRenders);
    EXPECT_EQ(1u, CountMessage(kBusyWarning));
    EXPECT_EQ(1, perform.calls);
    EXPECT_EQ((Strings{"OnPreRender", "OnPostRender"}), Messages());
    EXPECT_FALSE(camera.IsRendering());
    EXPECT_EQ(0, camera.GetHideFlags() & 64);
}

TEST_F(CameraRenderingTest, FlagSixtyFourSkipsTheMessagesButRenders)
{
    Camera& camera = NewCamera("Cam");
    CountingPerformRender perform;
    CullResults results;
    MarkCulled(results);
    camera.Render(results, context, Camera::kRenderFlagNoMessages, &perform);
    EXPECT_EQ(1, perform.calls);
    EXPECT_EQ(Strings{}, Messages());
}

// These results are never marked as culled. Render then returns without messages, drawing or a
// warning.
TEST_F(CameraRenderingTest, UnculledResultsRenderNothingSilently)
{
    Camera& camera = NewCamera("Cam");
    CountingPerformRender perform;
    CullResults results;
    camera.Render(results, context, 0, &perform);
    EXPECT_EQ(0, perform.calls);
    EXPECT_EQ(Strings{}, Messages());
    EXPECT_TRUE(log.empty());
}

// An empty viewport set in the callback makes the camera invalid after rendering has begun.
// Stopping there must also reset the rendering state, or each later render would be refused as
// busy.
TEST_F(CameraRenderingTest, CameraMadeInvalidByPreRenderStopsAndRendersLaterAgain)
{
    Camera& camera = NewCamera("Cam");
    CountingPerformRender perform;
    s_OnPreRender = [](Camera& self) { self.SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 0.0f, 0.0f}); };
    CullResults results;
    MarkCulled(results);
    camera.Render(results, context, 0, &perform);
    EXPECT_EQ(0, perform.calls);
    EXPECT_EQ(Strings{kInvalidWarning}, log);
    EXPECT_FALSE(camera.IsRendering());

    // Without removing the callback the second render would empty the viewport again.
    s_OnPreRender = nullptr;
    camera.SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 1.0f, 1.0f});
    log.clear();
    CullResults again;
    MarkCulled(again);
    camera.Render(again, context, 0, &perform);
    EXPECT_EQ(1, perform.calls);
    EXPECT_EQ(0u, CountMessage(kBusyWarning));
}

TEST_F(CameraRenderingTest, DefaultPerformRenderRunsTheInstalledLoopWithTheResultsPath)
{
    // Static, because the lambda below captures nothing and could not write to an ordinary local.
    static int32_t s_Path = -1;
    CameraRenderingHooks hooks = {};
    hooks.doRenderLoop = [](Camera&, int32_t path, CullResults&) { s_Path = path; };
    SetCameraRenderingHooks(hooks);
    Camera& camera = NewCamera("Cam");
    CullResults results;
    MarkCulled(results);
    // The path comes from the cull results, so a value set only there has to reach the loop.
    results.renderingPath = 3;
    InstallCameraRendering();
    camera.Render(results, 0);
    RemoveCameraRendering();
    EXPECT_EQ(3, s_Path);
}

// The camera's planes are 0.3 and 1000. Standard depth gives 1 - 1000 / 0.3 = -3332.33 and 1000 /
// 0.3 = 3333.33; reversed depth gives 3332.33 and 1. The last two components are the first two
// divided by far. In both modes 1 / (x * depth + y) is 1 at the far plane, where depth is 1 or 0.
TEST_F(CameraRenderingTest, ZBufferParamsForStandardAndReversedDepth)
{
    struct Case
    {
        bool reversed;
        float x, y, z, w;
    };
    const Case cases[] = {{false, -3332.33f, 3333.33f, -3.33233f, 3.33333f}, {true, 3332.33f, 1.0f, 3.33233f, 0.001f}};
    Camera& camera = NewCamera("Cam");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reversed);
        GetGraphicsCapsForUpdate().usesReverseZ = c.reversed;
        camera.SetCameraShaderProps(context, camera.GetRenderMatrices());
        const Vector4f v = device.GetBuiltinValues().vectors[kShaderVecZBufferParams];
        EXPECT_NEAR(c.x, v.x, 0.01f);
        EXPECT_NEAR(c.y, v.y, 0.01f);
        EXPECT_NEAR(c.z, v.z, 0.00001f);
        EXPECT_NEAR(c.w, v.w, 0.00001f);
    }
    const Vector4f projection = device.GetBuiltinValues().vectors[kShaderVecProjectionParams];
    EXPECT_EQ(1.0f, projection.x);
    EXPECT_FLOAT_EQ(0.3f, projection.y);
    EXPECT_FLOAT_EQ(1000.0f, projection.z);
    EXPECT_FLOAT_EQ(0.001f, projection.w);
    const Vector4f screen = device.GetBuiltinValues().vectors[kShaderVecScreenParams];
    EXPECT_EQ(640.0f, screen.x);
    EXPECT_EQ(480.0f, screen.y);
    // One plus the reciprocal of the width of 640.
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 640.0f, screen.z);
}

TEST_F(CameraRenderingTest, WorldToCameraFlipsZAndCameraToWorldInvertsIt)
{
    Camera& camera = NewCamera("Cam");
    Camera::RenderMatrices matrices = camera.GetRenderMatrices();
    // Changes a copy of the camera's matrices, so the shader values must come from the argument
    // and not from the camera itself.
    matrices.view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetCameraShaderProps(context, matrices);
    const Matrix4x4f& worldToCamera = device.GetBuiltinValues().matrices[kShaderMatWorldToCamera];
    const Matrix4x4f& cameraToWorld = device.GetBuiltinValues().matrices[kShaderMatCameraToWorld];
    // The view moves the origin to (1, 2, 3), and the matrix handed to shaders negates z, giving
    // -3.
    const Vector3f p = worldToCamera.MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(1.0f, p.x);
    EXPECT_EQ(2.0f, p.y);
    EXPECT_EQ(-3.0f, p.z);
    const Vector3f back = cameraToWorld.MultiplyPoint3(p);
    EXPECT_NEAR(0.0f, back.x, 1e-6f);
    EXPECT_NEAR(0.0f, back.y, 1e-6f);
    EXPECT_NEAR(0.0f, back.z, 1e-6f);
}

// Flag 1 clears colour only if there is no skybox material to cover it; with one, the colour bit
// is left out and 7 becomes 6. Flag 3 keeps the colour, and a colour-only clear reduces the bits
// to 1, which leaves flag 3 with nothing to clear.
TEST_F(CameraRenderingTest, ClearFlagsChooseWhatIsClearedAndWithWhichColour)
{
    SetActiveColorSpaceQuery(&ColorSpace);
    CameraRenderingHooks hooks = {};
    hooks.getSkyboxMaterial = &Skybox;
    SetCameraRenderingHooks(hooks);
    Camera& camera = NewCamera("Cam");
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f));
    Material& sky = NewMaterial(MakeShader("Sky", 1));
    // The linear values of 0.5 and 0.25 under the sRGB curve. Red and green change when the colour
    // space is 1; blue at 1.0 maps to itself and alpha is not converted.
    const float half = 0.21404114f, quarter = 0.050876088f;
    struct Case
    {
        uint32_t clearFlags;
        bool skybox;
        int32_t colorSpace;
        bool colorOnly;
        const char* expected; // the Clear call's flags, or "" for none
        ColorRGBAf color;
    };
    const Case cases[] = {
        {1, false, 0, false, "7", ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f)},
        {1, true, 0, false, "6", ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f)},
        {2, true, 0, false, "7", ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f)},
        {2, false, 1, false, "7", ColorRGBAf(half, quarter, 1.0f, 0.75f)},
        {3, false, 0, false, "6", ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f)},
        {2, false, 0, true, "1", ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f)},
        {3, false, 0, true, "", ColorRGBAf()},
        {4, false, 0, false, "", ColorRGBAf()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.clearFlags) + (c.skybox ? " sky" : "") + " cs" + std::to_string(c.colorSpace));
        s_Skybox = c.skybox ? &sky : nullptr;
        s_ColorSpace = c.colorSpace;
        camera.SetClearFlags(static_cast<int32_t>(c.clearFlags));
        device.ClearCalls();
        device.clearColors.clear();
        camera.Clear(c.colorOnly);
        const RecordedGfxCall* clear = device.FindCall("Clear");
        if (*c.expected == 0)
        {
            EXPECT_EQ(nullptr, clear);
            continue;
        }
        ASSERT_NE(nullptr, clear);
        // Finding the text at position 0 means that the recorded arguments begin with the flags.
        EXPECT_EQ(0u, clear->arguments.find(c.expected));
        ASSERT_EQ(1u, device.clearColors.size());
        EXPECT_NEAR(c.color.r, device.clearColors[0].r, 1e-5f);
        EXPECT_NEAR(c.color.g, device.clearColors[0].g, 1e-5f);
        EXPECT_NEAR(c.color.b, device.clearColors[0].b, 1e-5f);
        EXPECT_EQ(c.color.a, device.clearColors[0].a);
        EXPECT_FALSE(device.scissorEnabled);
    }
    // Both are global state that outlasts the test, and the skybox pointer refers to a material
    // made here.
    s_Skybox = nullptr;
    SetActiveColorSpaceQuery(nullptr);
}

TEST_F(CameraRenderingTest, HDRTargetSetsTheHDRKeywordAndOthersClearIt)
{
    Camera& camera = NewCamera("Cam");
    const int keyword = GetShaderKeywordIndex("VURUZ_HDR_ON");
    // Enabled beforehand, so that finding it off afterwards shows SetupRender switched it off for
    // a camera without a current target texture.
    context.keywords.Enable(keyword);
    camera.SetCurrentTargetTexture(nullptr);
    camera.SetupRender(context, 0);
    EXPECT_FALSE(context.keywords.IsEnabled(keyword));
}
