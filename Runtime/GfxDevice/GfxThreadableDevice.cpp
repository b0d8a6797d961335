/*
 * Default bodies for threadable devices: the main-thread shader call only logs an error, and the
 * render-thread notice is ignored.
 */
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/Logging/LogAssert.h"

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* const*, const GpuProgramParameters* const*,
                                               const ShaderPropertySheet*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::NotifyRenderThread(bool) {}
