/*
 * Tests the clear, draw and blit commands of the GLES wrapper on a real context. Clears and blits
 * are judged by the pixels read back from small render targets. Draws are judged by counting the
 * GL calls that go through the wrapper, after the capability flags have been changed to steer it.
 * InitApi therefore has to run before a test touches those flags.
 */
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
class ApiGLESCommandsTest : public GLESTestBase
{
protected:
    // Level 3 for the whole group; the tests then switch off single capabilities as they need.
    void SetUp() override { InitApi(3); }
};

TEST_F(ApiGLESCommandsTest, ClearThenReadBackGivesTheColour)
{
    RenderTargetGLES target(api, 4, 4);
    ASSERT_TRUE(target.IsComplete());
    const float color[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, color, false, 0, 1.0f);
    std::vector<uint8_t> pixels = target.Read();
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        EXPECT_EQ(255, pixels[i]);
        EXPECT_EQ(0, pixels[i + 1]);
        EXPECT_EQ(0, pixels[i + 2]);
        EXPECT_EQ(255, pixels[i + 3]);
    }
}

TEST_F(ApiGLESCommandsTest, AlphaOnlyClearChangesOnlyAlpha)
{
    RenderTargetGLES target(api, 2, 2);
    const float first[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, first, false, 0, 1.0f);
    // Red and blue are 1 here on purpose: if the alpha-only clear, chosen by the third argument,
    // wrote colour as well, the pixel would turn white instead of staying green.
    const float alpha[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, alpha, true, 0, 1.0f);
    std::vector<uint8_t> pixels = target.Read();
    EXPECT_EQ(0, pixels[0]);
    EXPECT_EQ(255, pixels[1]);
    EXPECT_EQ(0, pixels[2]);
    EXPECT_EQ(0, pixels[3]);
}

TEST_F(ApiGLESCommandsTest, AlphaOnlyClearRestoresTheCachedColourMask)
{
    RenderTargetGLES target(api, 2, 2);
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, black, false, 0, 1.0f);
    // The alpha-only clear has to write alpha although the mask allows just red, and then put the
    // mask 0x1 back. The white clear after it may then change red alone, so (0, 0, 0, 0) becomes
    // (0, 0, 0, 255) and ends as (255, 0, 0, 255).
    api.SetColorMask(0x1); // red only
    const float alpha[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, alpha, true, 0, 1.0f);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, white, false, 0, 1.0f);
    std::vector<uint8_t> pixels = target.Read();
    EXPECT_EQ(255, pixels[0]);
    EXPECT_EQ(0, pixels[1]);
    EXPECT_EQ(0, pixels[2]);
    EXPECT_EQ(255, pixels[3]); // from the alpha-only clear
    api.SetColorMask(0xF);
}

TEST_F(ApiGLESCommandsTest, ThirtyTwoBitIndicesWithoutSupportSkipTheDraw)
{
    Caps().has32BitIndices = false;
    CapturedOutput output;
    // Created after the set-up, so the total covers nothing but the draw below. The last argument
    // of DrawElements is the index size in bytes, 4 here for 32-bit indices.
    GLCallCounter counter(api);
    api.DrawElements(0, 0, 3, 0, 1, 4);
    EXPECT_EQ(0, counter.Total());
    EXPECT_EQ(1, output.CountMessages("OpenGL: GPU does not support 32 bit mesh index buffers; skipped draw call"));
}

TEST_F(ApiGLESCommandsTest, BaseVertexWithoutSupportDrawsNothing)
{
    Caps().hasBaseVertex = false;
    CapturedOutput output;
    GLCallCounter counter(api);
    // Base vertex 5 cannot be dropped silently, as the wrong vertices would be drawn; the draw is
    // skipped and one message is logged.
    api.DrawElements(0, 0, 3, 5, 1, 2);
    EXPECT_EQ(0, counter.Total());
    EXPECT_EQ(1u, output.messages.size());
}

TEST_F(ApiGLESCommandsTest, DrawEntryPointFollowsInstancingAndBaseVertex)
{
    struct Case
    {
        int baseVertex, instances;
        bool instancing;
        glcount::Slot expected;
    };
    // The instanced entry point needs both more than one instance and the capability. Three
    // instances without it fall back to a single plain draw, not to three, which the total of 1
    // below confirms.
    const Case cases[] = {
        {0, 1, true, glcount::k_glDrawElements},
        {0, 3, true, glcount::k_glDrawElementsInstanced},
        {0, 3, false, glcount::k_glDrawElements},
        {5, 1, true, glcount::k_glDrawElementsBaseVertex},
        {5, 3, true, glcount::k_glDrawElementsInstancedBaseVertex},
    };
    ASSERT_TRUE(Caps().hasBaseVertex);
    // The shader capabilities are shared state, so they are saved here and put back after the
    // loop. The loop uses EXPECT alone, so a failed check cannot skip the restore.
    const uint32_t shaderCaps = GetGraphicsCaps().shaderCaps;
    for (const Case& c : cases)
    {
        GetGraphicsCapsForUpdate().shaderCaps =
            c.instancing ? (shaderCaps | kShaderCapInstancing) : (shaderCaps & ~uint32_t(kShaderCapInstancing));
        GLCallCounter counter(api);
        api.DrawElements(0, 0, 0, c.baseVertex, c.instances, 2);
        EXPECT_EQ(1, counter.Total());
        EXPECT_EQ(1, counter.Count(c.expected)) << c.baseVertex << " " << c.instances;
    }
    GetGraphicsCapsForUpdate().shaderCaps = shaderCaps;
}

TEST_F(ApiGLESCommandsTest, BlitCopiesBetweenFramebuffersAndRestoresBindings)
{
    RenderTargetGLES source(api, 4, 4);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, blue, false, 0, 1.0f);
    // Building a target leaves it bound, which is why each one is cleared straight after it is
    // made and why the destination is the binding expected after the blit.
    RenderTargetGLES destination(api, 4, 4);
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, black, false, 0, 1.0f);
    api.BlitFramebufferSameSize(source.framebuffer, 3, destination.framebuffer, 4, 4, 0);
    EXPECT_EQ(destination.framebuffer, api.GetFramebuffer(0));
    EXPECT_EQ(destination.framebuffer, api.GetFramebuffer(1));
    std::vector<uint8_t> pixels = destination.Read();
    EXPECT_EQ(0, pixels[0]);
    // The destination was cleared to black, so blue can only have come through the blit.
    EXPECT_EQ(255, pixels[2]);
    EXPECT_EQ(GL_NO_ERROR, api.gl.glGetError());
}
} // namespace
