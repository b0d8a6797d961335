/*
 * Feeds CheckGLError a scripted run of GL errors and checks its return value, its log messages and
 * its console output. The fixture puts ScriptedGetError into the wrapper's glGetError slot, so
 * these tests need no GL context.
 */
#include "Runtime/GfxDevice/opengles/GLESErrors.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// glGetError answers from a script; GL_NO_ERROR once it runs out.
std::deque<GLenum> s_ScriptedErrors;
// Each call removes the code it returns, as the real function clears the flag it reports. What is
// left in the queue therefore shows how many errors CheckGLError took.
GLenum ScriptedGetError()
{
    if (s_ScriptedErrors.empty())
        return GL_NO_ERROR;
    GLenum error = s_ScriptedErrors.front();
    s_ScriptedErrors.pop_front();
    return error;
}

class GLESErrorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The queue is shared by all tests here, so codes that one leaves behind would reach the
        // next.
        s_ScriptedErrors.clear();
        api.gl.glGetError = &ScriptedGetError;
    }
    ApiGLES api;
};

TEST_F(GLESErrorsTest, NoPendingErrorLogsNothing)
{
    CapturedOutput output;
    EXPECT_TRUE(CheckGLError(api, "op", "file", 1));
    EXPECT_TRUE(output.messages.empty());
}

TEST_F(GLESErrorsTest, MissingGetErrorSlotCountsAsNoError)
{
    api.gl.glGetError = nullptr;
    // With the slot empty the check has to return true without calling through the null pointer.
    EXPECT_TRUE(CheckGLError(api, nullptr, "file", 1));
}

TEST_F(GLESErrorsTest, PluginErrorMessageJoinsOperationAndDescription)
{
    s_ScriptedErrors = {GL_INVALID_VALUE};
    CapturedOutput output;
    EXPECT_FALSE(CheckGLError(api, "OPENGL NATIVE PLUG-IN ERROR", "Runtime/GfxDevice/opengles/GfxDeviceGLES", 7));
    ASSERT_EQ(1u, output.messages.size());
    // Operation and description are joined by a colon; the file and line passed in do not appear
    // in the message text.
    EXPECT_EQ("OPENGL NATIVE PLUG-IN ERROR: GL_INVALID_VALUE: Numeric argument out of range", output.messages[0]);
}

TEST_F(GLESErrorsTest, EachErrorGetsItsDescription)
{
    // The last row uses a code that is no GL error and gets the fallback text. The operation is
    // null in this test, so each message is the description with no prefix.
    const std::pair<GLenum, const char*> cases[] = {
        {GL_INVALID_ENUM, "GL_INVALID_ENUM: enum argument out of range"},
        {GL_INVALID_OPERATION, "GL_INVALID_OPERATION: Operation illegal in current state"},
        {GL_STACK_OVERFLOW, "GL_STACK_OVERFLOW_KHR: OpenGL stack overflow"},
        {GL_STACK_UNDERFLOW, "GL_STACK_UNDERFLOW_KHR: OpenGL stack underflow"},
        {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY: Not enough memory left to execute command"},
        {GL_INVALID_FRAMEBUFFER_OPERATION,
         "GL_INVALID_FRAMEBUFFER_OPERATION: Framebuffer is not complete or incompatible with command"},
        {0x1234, "Unknown error"},
    };
    for (const auto& c : cases)
    {
        s_ScriptedErrors = {c.first};
        CapturedOutput output;
        EXPECT_FALSE(CheckGLError(api, nullptr, "file", 1));
        ASSERT_EQ(1u, output.messages.size());
        EXPECT_EQ(c.second, output.messages[0]);
    }
}

TEST_F(GLESErrorsTest, TwelveErrorsStopAfterElevenAndLeaveTheLastPending)
{
    // Of 12 queued errors 11 are taken and logged, then the limit line is printed and the loop
    // stops with one still queued. The second call picks that one up, which makes 12 messages.
    s_ScriptedErrors.assign(12, GL_INVALID_ENUM);
    CapturedOutput output;
    EXPECT_FALSE(CheckGLError(api, nullptr, "file", 1));
    EXPECT_EQ(11u, output.messages.size());
    ASSERT_EQ(1u, output.console.size());
    EXPECT_EQ("GLES: error count exceeds 10, stop reporting errors\n", output.console[0]);
    EXPECT_EQ(1u, s_ScriptedErrors.size());

    EXPECT_FALSE(CheckGLError(api, nullptr, "file", 1));
    EXPECT_EQ(12u, output.messages.size());
}
} // namespace
