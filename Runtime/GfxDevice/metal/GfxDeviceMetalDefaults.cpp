/*
 * Leaves the threadable shader call empty: its arguments are not read.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetalDefaults.h"

void GfxDeviceMetalDefaults::SetShadersThreadable(GpuProgram* const*, const GpuProgramParameters* const*,
                                                  const uint8_t* const*)
{
}
