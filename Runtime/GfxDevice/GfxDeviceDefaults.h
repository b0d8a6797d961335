#pragma once
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

// Every operation that a real device must supply, answered with nothing (0, false, null) until the
// device overrides it. Back ends derive from this so they build while some of their slots are still
// to come.
class GfxDeviceDefaults : public GfxThreadableDevice
{
public:
    explicit GfxDeviceDefaults(MemLabelId label) : GfxThreadableDevice(label) {}

#define GFX_DEVICE_DEFAULTS_PURE(result, name, parameters) result name parameters override;
#define GFX_DEVICE_DEFAULTS_EMPTY(result, name, parameters)
#define GFX_DEVICE_DEFAULTS_BASE(result, name, parameters)
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_DEFAULTS_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_DEFAULTS_PURE
#undef GFX_DEVICE_DEFAULTS_EMPTY
#undef GFX_DEVICE_DEFAULTS_BASE
};
