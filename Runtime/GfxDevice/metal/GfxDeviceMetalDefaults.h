#pragma once
#include "Runtime/GfxDevice/GfxDeviceDefaults.h"

// The Metal device's slots that later work fills: answered with nothing, as for every device, plus
// the threadable shader call the Metal device does not take yet.
class GfxDeviceMetalDefaults : public GfxDeviceDefaults
{
public:
    explicit GfxDeviceMetalDefaults(MemLabelId label) : GfxDeviceDefaults(label) {}

    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override;
};
