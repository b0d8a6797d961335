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
    s_Nested = nullptr;
    EXPECT_EQ(1, s_LoopRuns);
    EXPECT_EQ((std::vector<std::string>{"OnPreRender", "OnPostRender"}), s_Messages);
    EXPECT_FALSE(camera.IsStandaloneRendering());
    EXPECT_FALSE(camera.IsRendering());
    const GfxRectInt after = device.GetViewport();
    EXPECT_EQ(viewport.x, after.x);
    EXPECT_EQ(viewport.width, after.width);
    EXPECT_FALSE(device.IsScissorEnabled());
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
