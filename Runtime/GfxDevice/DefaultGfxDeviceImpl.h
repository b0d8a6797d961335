/*
 * Lets rendering code call the stereo interface without first testing for stereo support. The
 * class adds no state of its own, so the calls may come in any order, and DrawStereo returns
 * without having issued a draw.
 */
#pragma once
#include "Runtime/GfxDevice/ISinglePassStereoImpl.h"

// The stereo interface of a device without stereo support: every operation does nothing.
class DefaultGfxDeviceImpl : public ISinglePassStereoImpl
{
public:
    void SetViewport(const GfxRectInt&) override {}
    void OnScissorRectsChanged(const GfxRectInt&, const GfxRectInt&) override {}
    void SetScissor(const GfxRectInt&) override {}
    void SetActiveEye(int32_t, bool) override {}
    void InitStereoConstants(int32_t, const char*, const Vector4f*) override {}
    void UploadStereoConstants(int32_t, const void*) override {}
    void SetStereoConstantMatrix(int32_t, int32_t, const Matrix4x4f&) override {}
    void SetStereoConstantVector(int32_t, int32_t, const float[4]) override {}
    void DrawStereo(const StereoDrawArguments&, bool) override {}
};
