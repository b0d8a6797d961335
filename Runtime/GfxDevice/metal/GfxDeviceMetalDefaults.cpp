#include "Runtime/GfxDevice/metal/GfxDeviceMetalDefaults.h"

namespace
{
template <typename T> T NothingDone()
{
    return T();
}
template <> void NothingDone<void>() {}
} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GFX_DEVICE_METAL_DEFAULT_PURE(result, name, parameters)                                                        \
    result GfxDeviceMetalDefaults::name parameters                                                                     \
    {                                                                                                                  \
        return NothingDone<result>();                                                                                  \
    }
#define GFX_DEVICE_METAL_DEFAULT_EMPTY(result, name, parameters)
#define GFX_DEVICE_METAL_DEFAULT_BASE(result, name, parameters)
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_METAL_DEFAULT_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_METAL_DEFAULT_PURE
#undef GFX_DEVICE_METAL_DEFAULT_EMPTY
#undef GFX_DEVICE_METAL_DEFAULT_BASE

void GfxDeviceMetalDefaults::SetShadersThreadable(GpuProgram* const*, const GpuProgramParameters* const*,
                                                  const uint8_t* const*)
{
}
#pragma GCC diagnostic pop
