#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

// A linked compute program; ComputeProgramHandle::object points at one.
struct ComputeProgramGLES
{
    GLuint name = 0;
    // GL_COMPUTE_WORK_GROUP_SIZE of the linked program.
    GLint threadGroupSize[3] = {0, 0, 0};
};

// A uniform of a compute program outside blocks, as reflection describes it.
struct ComputeUniformGLES
{
    enum Type
    {
        kFloat = 0,
        kInt = 1,
        kUInt = 2,
    };
    int type = kFloat;
    GLint location = -1;
    int arraySize = 1;
    int rows = 1;
    int columns = 1;
};
