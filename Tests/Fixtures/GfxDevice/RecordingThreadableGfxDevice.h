#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

// A threadable device for tests: every operation goes on to a RecordingGfxDevice it owns, whose log
// is the log of both. SetShadersThreadable is logged with each stage's parameter bytes as hex words
// ("stage:word word ...", stages separated by commas).
class RecordingThreadableGfxDevice : public GfxThreadableDevice
{
public:
    explicit RecordingThreadableGfxDevice(GfxDeviceRenderer renderer = kGfxRendererMetal,
                                          MemLabelId label = kMemGfxDevice);
    ~RecordingThreadableGfxDevice() override;

#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments) result name parameters override;
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION

    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override;

    RecordingGfxDevice& GetRecording()
    {
        return *m_Recording;
    }

private:
    RecordingGfxDevice* m_Recording;
};
