/*
 * Initialises the wrapper with a requested level of 3 on an ES 3.0 driver and checks that it
 * settles on level 2, both in the caller's variable and in the global caps.
 */
#include <gtest/gtest.h>
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// This program runs with the driver pinned to OpenGL ES 3.0.
TEST(GLESLevelCapTest, ES30ContextRequestedAsLevel3RunsAsLevel2)
{
    ASSERT_TRUE(InitMainGLESTestContext());
    ResetGraphicsCaps();
    ApiGLES api;
    GLESContextRecord context;
    int level = 3;
    // Init takes the level by reference: the request goes in as 3 and the level chosen comes back
    // in the same variable.
    api.Init(context, level);
    EXPECT_EQ(2, level);
    EXPECT_EQ(2, GetGraphicsCaps().gles.level);
    EXPECT_EQ(3, GetGraphicsCaps().gles.majorVersion);
    EXPECT_EQ(0, GetGraphicsCaps().gles.minorVersion);
    // Asserted, not just expected, because the next check reads entry 0.
    ASSERT_EQ(1, GetGraphicsCaps().supportedProgramTypeCount);
    EXPECT_EQ(4, GetGraphicsCaps().supportedProgramTypes[0]);
    EXPECT_FALSE(GetGraphicsCaps().gles.isComputeLevel);
    EXPECT_EQ(3, GetGraphicsCaps().gles.glesVersionNumber);
    // Level 2 has no compute, so no random-write targets either.
    EXPECT_EQ(0u, GetGraphicsCaps().shaderCaps & 0x4000u);
    api.ResetState(context);
    EXPECT_EQ(GLenum(GL_NO_ERROR), api.gl.glGetError());
}
} // namespace
