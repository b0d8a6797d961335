#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceTextureUnitsGLES.h"
#include "Runtime/GfxDevice/opengles/MemoryBarriersGLES.h"
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"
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
    // Raised at the first draw after the view or projection changed. GL keeps uniforms per program, so
    // each variant holds the stamp of the camera matrices it was sent and takes them again when behind.
    uint32_t matrixStamp = 1;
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

    // State objects: interned by descriptor, the ones now applied, and the two made at start.
    StateObjectCachesGLES stateObjects;
    const DepthStateGLES* depthState = nullptr;
    const StencilStateGLES* stencilState = nullptr;
    const BlendStateObjectGLES* blendState = nullptr;
    const RasterStateGLES* rasterState = nullptr;
    const DepthStateGLES* defaultDepthState = nullptr;
    const BlendStateObjectGLES* defaultBlendState = nullptr;
    const BlendStateObjectGLES* noColorWriteBlendState = nullptr;
    const StencilStateGLES* defaultStencilState = nullptr;
    const RasterStateGLES* defaultRasterState = nullptr;

    DeviceTextureUnitsGLES textureUnits;
    MemoryBarriersGLES barriers;
};

// The state of the device that was initialised last; null before.
DeviceStateGLES* GetCurrentDeviceStateGLES();
void SetCurrentDeviceStateGLES(DeviceStateGLES* state);
