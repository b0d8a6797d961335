#include "Runtime/GfxDevice/opengles/GLSLCompileGLES.h"
#include <vector>
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
bool IsNoObject(GLuint name)
{
    return name == 0 || name == GLuint(-1);
}
} // namespace

GLuint CompileGLShader(ApiGLES& api, int stageKind, const char* source)
{
    if (stageKind < 0 || stageKind > kGLSLStageCompute)
        return 0;
    const GLuint shader = api.gl.glCreateShader(gles::kShaderStage[stageKind]);
    api.gl.glShaderSource(shader, 1, &source, nullptr);
    api.gl.glCompileShader(shader);
    return shader;
}

bool CheckGLShader(ApiGLES& api, GLuint& shader)
{
    GLint status = GL_FALSE;
    api.gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint length = 0;
    api.gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length != 0)
    {
        std::vector<char> log(size_t(length) + 1, 0);
        api.gl.glGetShaderInfoLog(shader, length, nullptr, log.data());
        PrintfConsole("%s\n", log.data());
    }
    else
        ErrorString("GLSL compilation failed, no infolog provided");
    DeleteGLShader(api, shader);
    return false;
}

void DeleteGLShader(ApiGLES& api, GLuint& shader)
{
    if (IsNoObject(shader))
        return;
    api.gl.glDeleteShader(shader);
    shader = GLuint(-1);
}

void LinkGLProgram(ApiGLES& api, GLuint program)
{
    api.gl.glLinkProgram(program);
}

bool CheckGLProgram(ApiGLES& api, GLuint& program)
{
    GLint status = GL_FALSE;
    api.gl.glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint length = 0;
    api.gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(size_t(length > 0 ? length : 0) + 1, 0);
    if (length > 0)
        api.gl.glGetProgramInfoLog(program, length, nullptr, log.data());
    if (log[0] != 0)
        ErrorString(Format("-------- GLSL link error: %s\n\n", log.data()).c_str());
    else
        ErrorString("-------- GLSL link failed, no info log provided.");
    DeleteGLProgram(api, program);
    return false;
}

void DeleteGLProgram(ApiGLES& api, GLuint& program)
{
    if (IsNoObject(program))
        return;
    // A deleted program that stays current would outlive its name in the cache.
    if (api.GetProgram() == program)
        api.UseProgram(0, false);
    api.gl.glDeleteProgram(program);
    program = GLuint(-1);
}

GLuint CreateGLProgram(ApiGLES& api, GLuint vertex, GLuint hull, GLuint domain, GLuint geometry, GLuint fragment)
{
    const GLuint program = api.gl.glCreateProgram();
    for (GLuint shader : {vertex, hull, domain, geometry, fragment})
        if (!IsNoObject(shader))
            api.gl.glAttachShader(program, shader);
    return program;
}

GLuint CreateGLComputeProgram(ApiGLES& api, GLuint compute)
{
    const GLuint program = api.gl.glCreateProgram();
    api.gl.glAttachShader(program, compute);
    api.gl.glLinkProgram(program);
    return program;
}

void DetachGLShaders(ApiGLES& api, GLuint program, GLuint vertex, GLuint hull, GLuint domain, GLuint geometry,
                     GLuint fragment)
{
    for (GLuint shader : {vertex, hull, domain, geometry, fragment})
        if (!IsNoObject(shader))
            api.gl.glDetachShader(program, shader);
}

GLuint CreateRawGLProgram(ApiGLES& api)
{
    return api.gl.glCreateProgram();
}
