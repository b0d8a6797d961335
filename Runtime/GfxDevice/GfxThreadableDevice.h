#pragma once
#include "Runtime/GfxDevice/GfxDevice.h"

// The base of the real back ends, which may be driven from the render thread. Besides the common
// operations it takes the stages' programs with their parameter data already copied.
class GfxThreadableDevice : public GfxDevice
{
public:
    explicit GfxThreadableDevice(MemLabelId label) : GfxDevice(label) {}

    // Threadable devices get SetShadersThreadable instead; the main-thread form is a caller's mistake.
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet* properties) override;

    // Puts the buffer first in the device's live-buffer list (moving it when it is elsewhere).
    void RegisterBuffer(GfxBuffer* buffer);
    // Takes the buffer out of the list when it is in one.
    void UnregisterBuffer(GfxBuffer* buffer);

    // True when the render thread now drives the device, false when the creating thread does again.
    virtual void NotifyRenderThread(bool onRenderThread);
    // Programs of the six stages, their parameter records and the copied parameter data of each stage.
    virtual void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                      const uint8_t* const* parameterData) = 0;
};
