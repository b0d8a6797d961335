#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"

// What the single-pass stereo block needs of the device that owns it. Kept apart from GfxDevice so the
// block can be driven by any device (and by tests) through a thin adapter.
class ISinglePassStereoDevice
{
public:
    virtual ~ISinglePassStereoDevice() = default;

    // The real device's CalculateDeviceProjectionMatrix.
    virtual void CalculateStereoDeviceProjection(Matrix4x4f& projection) = 0;
    // GfxDevice::SetStereoConstantBuffers.
    virtual void LinkStereoConstantBuffers(const char* leftName, const char* rightName, const char* combinedName,
                                           int32_t size) = 0;
    // Writes the contents of a named constant buffer that the shader code registered.
    virtual void WriteNamedConstantBuffer(const char* name, const void* data, size_t size) = 0;
    // The viewport restored when per-eye viewports (mode 1) end.
    virtual GfxRectInt GetStereoBaseViewport() = 0;
    virtual int32_t GetStereoRendererType() = 0;
    virtual void MarkStereoStateDirty() = 0;
    virtual bool IsScissorEnabled() = 0;
    // A native plug-in has claimed the stereo drawing (device-event query of the plug-in interface).
    virtual bool IsStereoClaimedByPlugin() = 0;
};
