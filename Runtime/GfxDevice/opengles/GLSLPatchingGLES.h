#pragma once
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/CoreStringRef.h"

class ApiGLES;

// Rewrites of stage texts before they are compiled, each one driven by a driver-workaround flag of the
// capabilities. They work on copies: the program's stored texts never change.

// Splits after the leading white space, preprocessor lines and comments, so that inserted lines come
// after a version directive and the extensions.
void SplitShaderPreamble(core::string_ref text, core::string& head, core::string& tail);
core::string InsertAdrenoES3Define(core::string_ref text);
core::string InsertStripTransposeDefine(core::string_ref text);

core::string PatchVertexText(core::string_ref text);
// cubeLodPass: the recompile after a failed fragment compile; precisionRetry: the second link attempt on
// drivers without high fragment precision.
core::string PatchFragmentText(core::string_ref text, bool cubeLodPass, bool precisionRetry);
GLuint CompileFragmentShader(ApiGLES& api, core::string_ref text, bool cubeLodPass, bool precisionRetry);
void DeleteStageShaders(ApiGLES& api, GLuint shaders[6]);
