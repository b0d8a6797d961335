#pragma once
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

class ApiGLES;

// Shader stage kinds of the helpers below (the wrapper's shader-stage table).
enum GLSLStageKindGLES
{
    kGLSLStageVertex = 0,
    kGLSLStageHull = 1,
    kGLSLStageDomain = 2,
    kGLSLStageGeometry = 3,
    kGLSLStageFragment = 4,
    kGLSLStageCompute = 5,
};

// Shader and program objects. Names 0 and 0xFFFFFFFF both mean none; deleting sets the caller's name to
// 0xFFFFFFFF. The checks report failures (the log, or a message when the driver gives none) and delete the
// failed object.
GLuint CompileGLShader(ApiGLES& api, int stageKind, const char* source);
bool CheckGLShader(ApiGLES& api, GLuint& shader);
void DeleteGLShader(ApiGLES& api, GLuint& shader);
void LinkGLProgram(ApiGLES& api, GLuint program);
bool CheckGLProgram(ApiGLES& api, GLuint& program);
void DeleteGLProgram(ApiGLES& api, GLuint& program);
// Attaches every non-zero stage; the program is not linked yet.
GLuint CreateGLProgram(ApiGLES& api, GLuint vertex, GLuint hull, GLuint domain, GLuint geometry, GLuint fragment);
GLuint CreateGLComputeProgram(ApiGLES& api, GLuint compute);
void DetachGLShaders(ApiGLES& api, GLuint program, GLuint vertex, GLuint hull, GLuint domain, GLuint geometry,
                     GLuint fragment);
GLuint CreateRawGLProgram(ApiGLES& api);
