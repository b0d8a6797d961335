#pragma once
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

// Every operation that a real device must supply, answered with nothing (0, false, null) until the
// OpenGL ES device overrides it. Keeps the device compiling while its texture, compute and surface
// slots are still to come.
class GfxDeviceGLESBase : public GfxThreadableDevice
{
public:
    explicit GfxDeviceGLESBase(MemLabelId label) : GfxThreadableDevice(label) {}

#define GFX_DEVICE_GLES_BASE_PURE(result, name, parameters) result name parameters override;
#define GFX_DEVICE_GLES_BASE_EMPTY(result, name, parameters)
#define GFX_DEVICE_GLES_BASE_BASE(result, name, parameters)
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_GLES_BASE_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_GLES_BASE_PURE
#undef GFX_DEVICE_GLES_BASE_EMPTY
#undef GFX_DEVICE_GLES_BASE_BASE
};
