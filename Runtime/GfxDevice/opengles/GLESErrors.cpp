/*
 * Turns pending GL errors into assert log records that carry the caller's operation, file and
 * line. CheckGLError pulls errors one at a time, and ReportGLError formats and posts each of them.
 */
#include "Runtime/GfxDevice/opengles/GLESErrors.h"
#include <string>
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// A broken driver can report errors without end; one check stops after this many more.
const int kReportLimit = 10;

const char* DescribeGLError(GLenum error)
{
    switch (error)
    {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM: enum argument out of range";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE: Numeric argument out of range";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION: Operation illegal in current state";
        case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW_KHR: OpenGL stack overflow";
        case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW_KHR: OpenGL stack underflow";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY: Not enough memory left to execute command";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION: Framebuffer is not complete or incompatible with command";
        default: return "Unknown error";
    }
}
} // namespace

// A null operation drops the prefix and a null file becomes an empty string, but description must
// not be null because it is appended unchecked.
void ReportGLError(const char* operation, const char* description, const char* sourceFile, int line)
{
    std::string message;
    if (operation != nullptr)
    {
        message = operation;
        message += ": ";
    }
    message += description;
    LogRecord record;
    // The record borrows the text of the local string, so it has to be posted before this function
    // returns.
    record.message = message.c_str();
    record.file = sourceFile != nullptr ? sourceFile : "";
    record.line = line;
    record.mode = kLogModeAssert;
    PostLogRecord(record);
}

bool CheckGLError(ApiGLES& api, const char* operation, const char* sourceFile, int line)
{
    if (api.gl.glGetError == nullptr)
        return true;
    int reports = 0;
    for (;;)
    {
        GLenum error = api.gl.glGetError();
        // With two errors pending, both are logged, the third call ends the loop and the result is
        // false.
        if (error == GL_NO_ERROR)
            return reports == 0;
        ReportGLError(operation, DescribeGLError(error), sourceFile, line);
        // The count is raised first, so the eleventh report is still logged before the loop gives
        // up. Errors beyond it stay with the driver.
        if (++reports == kReportLimit + 1)
        {
            PrintfConsole("GLES: error count exceeds %i, stop reporting errors\n", kReportLimit);
            return false;
        }
    }
}
