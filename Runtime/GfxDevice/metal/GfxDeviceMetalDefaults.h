#pragma once
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

// Every operation a real device must supply, answered with nothing (0, false, null) until the Metal
// device overrides it: the draw path, render passes, textures and compute come with later work.
class GfxDeviceMetalDefaults : public GfxThreadableDevice
{
public:
    explicit GfxDeviceMetalDefaults(MemLabelId label) : GfxThreadableDevice(label) {}

#define GFX_DEVICE_METAL_DEFAULT_PURE(result, name, parameters) result name parameters override;
#define GFX_DEVICE_METAL_DEFAULT_EMPTY(result, name, parameters)
#define GFX_DEVICE_METAL_DEFAULT_BASE(result, name, parameters)
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_METAL_DEFAULT_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_METAL_DEFAULT_PURE
#undef GFX_DEVICE_METAL_DEFAULT_EMPTY
#undef GFX_DEVICE_METAL_DEFAULT_BASE

    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override;
};
