/*
 * Drives Camera::StandaloneRender with a hooked render loop and checks what it leaves behind. The
 * hooks stand in for the real drawing: one counts its runs and tries to re-enter, the other
 * overwrites the global depth textures. The tests compare the device state, the sent messages and
 * the global property sheet after the call with what was set before it. Hooks take no user data,
 * so they share file-level statics with the tests, which must set those before rendering.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
int s_LoopRuns = 0;
Camera* s_Nested = nullptr;

void CountLoop(Camera& camera, int32_t, CullResults&)
{
    // Counted before the nested call, so a nested render that got through would raise the count to
    // 2 or more.
    ++s_LoopRuns;
    // A render that starts another standalone render of the same camera must not recurse.
    if (s_Nested == &camera)
        camera.StandaloneRender(0, nullptr, 0);
}
} // namespace

TEST_F(CameraRenderingTest, StandaloneRenderRendersADisabledCameraOnceAndPutsTheStateBack)
{
    CameraRenderingHooks hooks = {};
    hooks.doRenderLoop = &CountLoop;
    SetCameraRenderingHooks(hooks);
    Camera& camera = NewCamera("Cam");
    camera.SetEnabled(false);
    s_LoopRuns = 0;
    s_Nested = &camera;
    const GfxRectInt viewport{1, 2, 30, 40};
    device.SetViewport(viewport);
    device.DisableScissor();
    Matrix4x4f marker;
    marker.SetTranslate(Vector3f(5.0f, 6.0f, 7.0f));
    device.SetViewMatrix(marker);
    device.SetProjectionMatrix(marker);

    camera.StandaloneRender(0, nullptr, 0);
    // Cleared so that a later test using the same hook does not re-enter.
    s_Nested = nullptr;
    EXPECT_EQ(1, s_LoopRuns);
    EXPECT_EQ((std::vector<std::string>{"OnPreRender", "OnPostRender"}), s_Messages);
    EXPECT_FALSE(camera.IsStandaloneRendering());
    EXPECT_FALSE(camera.IsRendering());
    const GfxRectInt after = device.GetViewport();
    EXPECT_EQ(viewport.x, after.x);
    EXPECT_EQ(viewport.width, after.width);
    EXPECT_FALSE(device.IsScissorEnabled());
    // Element 14 is the z translation in column-major order, which is 7 in the marker matrix.
    EXPECT_EQ(7.0f, device.GetViewMatrix()[14]);
    EXPECT_EQ(7.0f, device.GetProjectionMatrix()[14]);
}

TEST_F(CameraRenderingTest, StandaloneRenderWithAReplacementShaderSendsNoMessages)
{
    CameraRenderingHooks hooks = {};
    hooks.doRenderLoop = &CountLoop;
    SetCameraRenderingHooks(hooks);
    Camera& camera = NewCamera("Cam");
    Object& shader = MakeShader("Replacement", 1);
    s_LoopRuns = 0;
    camera.StandaloneRender(0, &shader, 0);
    EXPECT_EQ(1, s_LoopRuns);
    EXPECT_TRUE(s_Messages.empty());
}

namespace
{
// What a render leaves in the global depth textures: a new depth texture, a depth-normals texture
// where there was none, or (when asked) a wiped sheet.
bool s_WipeGlobals = false;
void PublishDepthTextures(Camera&, int32_t, CullResults&)
{
    ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    if (s_WipeGlobals)
    {
        globals.Clear(true);
        return;
    }
    globals.SetTextureID(FastPropertyName("_CameraDepthTexture"), 77, 2, 0);
    globals.SetTextureID(FastPropertyName("_CameraDepthNormalsTexture"), 78, 2, 0);
}

// Returns null when the sheet has no such texture. The pointer refers to the sheet's own entry, so
// a caller that needs the old values after a render copies the entry.
const ShaderTextureEntry* GlobalTexture(const char* name)
{
    const ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    const int offset = globals.FindTexture(FastPropertyName(name));
    return offset >= 0 ? &globals.GetTextureEntry(offset) : nullptr;
}
} // namespace

TEST_F(CameraRenderingTest, StandaloneRenderPutsTheGlobalDepthTexturesBack)
{
    ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    ShaderPropertySheet* saved = CreatePropertySheet(kMemShader);
    // The global sheet outlives the test, so its content is kept here and copied back at the end.
    saved->CopyFrom(globals);
    CameraRenderingHooks hooks = {};
    hooks.doRenderLoop = &PublishDepthTextures;
    SetCameraRenderingHooks(hooks);
    Camera& camera = NewCamera("Cam");
    for (bool wipe : {false, true})
    {
        SCOPED_TRACE(wipe);
        globals.Clear(true);
        TexturePropertyNames names(FastPropertyName("_CameraDepthTexture"));
        // Adding the texture through its names gives it the derived vectors whose indices are
        // compared below; the later ID 42 tells it apart from the 77 the hook writes.
        globals.AddTextureFromDefault(names, 2, FastPropertyName("white"));
        globals.SetTextureID(FastPropertyName("_CameraDepthTexture"), 42, 2, 0);
        const ShaderTextureEntry before = *GlobalTexture("_CameraDepthTexture");
        ASSERT_GE(before.decodeIndex, 0);
        s_WipeGlobals = wipe;

        camera.StandaloneRender(0, nullptr, 0);
        const ShaderTextureEntry* depth = GlobalTexture("_CameraDepthTexture");
        ASSERT_NE(nullptr, depth);
        EXPECT_EQ(42u, depth->textureID);
        EXPECT_EQ(2, depth->dimension);
        // Derived vectors that the wipe took away are not pointed at any more.
        EXPECT_EQ(wipe ? -1 : before.decodeIndex, depth->decodeIndex);
        EXPECT_EQ(wipe ? -1 : before.texelSizeIndex, depth->texelSizeIndex);
        const ShaderTextureEntry* normals = GlobalTexture("_CameraDepthNormalsTexture");
        if (wipe)
        {
            EXPECT_EQ(nullptr, normals);
        }
        else
        {
            // The property did not exist before the render, so the restore leaves its entry in the
            // sheet but empties it to ID 0 and dimension 0.
            ASSERT_NE(nullptr, normals);
            EXPECT_EQ(0u, normals->textureID);
            EXPECT_EQ(0, normals->dimension);
        }
        // Without the state save the render's textures stay.
        s_WipeGlobals = false;
        camera.StandaloneRender(Camera::kRenderFlagNoStateSave, nullptr, 0);
        EXPECT_EQ(77u, GlobalTexture("_CameraDepthTexture")->textureID);
    }
    globals.CopyFrom(*saved);
    saved->Release();
}
