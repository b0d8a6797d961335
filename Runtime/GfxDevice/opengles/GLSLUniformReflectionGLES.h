#pragma once
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

class ApiGLES;
struct UniformRemapGLES;

// Fills the parameters from what a linked program declares: constant buffers from uniform blocks, values,
// matrices (also the vectorised "hlslcc_mtx" ones), textures with the units it assigns, images, storage
// buffers and atomic counters. The program must be current, since sampler uniforms are set to their units.
// With a remap, also records each parameter's active-uniform index.
void ReflectProgramUniforms(ApiGLES& api, GLuint program, GpuProgramParameters& params,
                            GpuProgramParameters::NameList* names, UniformRemapGLES* remap);
