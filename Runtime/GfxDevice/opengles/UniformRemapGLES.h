#pragma once
#include <vector>
#include "Runtime/GfxDevice/GpuProgramParameters.h"

// Active-uniform indices in a program's first variant, so that variants linked later can look the same
// uniforms up by name.
struct UniformRemapGLES
{
    // Per global value parameter, in parameter order.
    std::vector<int> valueUniformIndices;
    // -1 where the built-in matrix is absent.
    int builtinMatrixUniformIndices[GpuProgramParameters::kBuiltinMatrixCount] = {-1, -1, -1, -1, -1, -1};
    // Per sampler, in texture-unit order.
    std::vector<int> samplerUniformIndices;

    bool IsEmpty() const { return valueUniformIndices.empty() && samplerUniformIndices.empty(); }
};
