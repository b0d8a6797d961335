#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// What the caller hands to program creation and what the back end hands back.
struct CreateGpuProgramOutput
{
    CreateGpuProgramOutput();
    ~CreateGpuProgramOutput();
    CreateGpuProgramOutput(const CreateGpuProgramOutput&) = delete;
    CreateGpuProgramOutput& operator=(const CreateGpuProgramOutput&) = delete;

    // A back end that derives its own description makes it here; the record frees it.
    GpuProgramParameters* CreateParams();

    GpuProgramParameters* newParams;
    GpuProgramParameters::NameList* names;
    const core::string* shaderName;
    int32_t vertexChannelMask;
    int32_t inputBindings[GpuProgram::kVertexChannelCount];
    GpuProgramParameters params;
    uint8_t keywords[32];
    uint8_t pluginFlag;
    // Requests from the loader; kKeepUniformRemap lets the GLSL back end find a program's uniforms again in
    // the variants it links later.
    enum : uint32_t
    {
        kKeepUniformRemap = 1u << 25
    };
    uint32_t flags = 0;
};

// The back ends' program factories; null until the back end registers its own.
typedef GpuProgram* (*GLSLGpuProgramFactory)(int32_t programType, const dynamic_array<uint8_t>& blob,
                                               CreateGpuProgramOutput& output);
typedef GpuProgram* (*MetalGpuProgramFactory)(int32_t programType, const dynamic_array<uint8_t>& blob,
                                                CreateGpuProgramOutput& output);
void SetGLSLGpuProgramFactory(GLSLGpuProgramFactory factory);
void SetMetalGpuProgramFactory(MetalGpuProgramFactory factory);

// Builds the program for the real device's back end; null when none is made (unknown types are warned
// about, types the device cannot run are refused silently).
GpuProgram* CreateGpuProgram(int32_t programType, const dynamic_array<uint8_t>& blob, CreateGpuProgramOutput& output);
// 0 when a program of this type can be created on the current device, 1 when it cannot.
int32_t CheckGpuProgramUsable(int32_t programType);
