#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/UniformBufferCacheGLES.h"

class GlslGpuProgramGLES;
class GpuProgramParameters;

// What the OpenGL ES device caches above the wrapper: the active program, the rectangles asked for and
// the constant buffers.
struct DeviceStateGLES
{
    ApiGLES* api = nullptr;
    // The built-in object matrices must be sent before the next draw.
    bool transformDirty = true;
    UniformBufferCacheGLES uniformBuffers;
    GlslGpuProgramGLES* activeProgram = nullptr;
    const GpuProgramParameters* activeParams = nullptr;
    GLESRect viewport = {0, 0, 0, 0};
    GLESRect scissor = {0, 0, 0, 0};
    int32_t stencilRef = 0;
    bool backfaceMode = false;
    bool scissorEnabled = false;
    bool sRGBWriteRequested = false;
    // Raised for every program or property block applied; programs upload what is newer than their stamp.
    uint32_t programChangeCount = 1;
    // The instancing variant of the active program.
    uint32_t instanceBatch = 0;
};

// The state of the device that was initialised last; null before.
DeviceStateGLES* GetCurrentDeviceStateGLES();
void SetCurrentDeviceStateGLES(DeviceStateGLES* state);
