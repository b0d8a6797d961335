#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// The arguments of a DrawBuffers call, handed through to the back end's stereo draw.
struct StereoDrawArguments
{
    GfxBuffer* indexBuffer = nullptr;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    const VertexStreamSource* streams = nullptr;
    int32_t streamCount = 0;
    const DrawBuffersRange* ranges = nullptr;
    int32_t rangeCount = 0;
    VertexDeclaration* declaration = nullptr;
};

// What the single-pass stereo block asks of a back end; the slots are in this order.
class ISinglePassStereoImpl
{
public:
    virtual ~ISinglePassStereoImpl() = default;

    virtual void SetViewport(const GfxRectInt& rect) = 0;
    virtual void OnScissorRectsChanged(const GfxRectInt& leftEye, const GfxRectInt& rightEye) = 0;
    virtual void SetScissor(const GfxRectInt& rect) = 0;
    virtual void SetActiveEye(int32_t eye, bool switched) = 0;
    // Creates the constant buffer of a set; eyeScaleOffsets holds the left and then the right eye's vector.
    virtual void InitStereoConstants(int32_t set, const char* constantBufferName, const Vector4f* eyeScaleOffsets) = 0;
    // A whole 1,088-byte set image.
    virtual void UploadStereoConstants(int32_t set, const void* image) = 0;
    virtual void SetStereoConstantMatrix(int32_t set, int32_t byteOffset, const Matrix4x4f& matrix) = 0;
    virtual void SetStereoConstantVector(int32_t set, int32_t byteOffset, const float vector[4]) = 0;
    virtual void DrawStereo(const StereoDrawArguments& draw, bool instanced) = 0;

    // Eye indices reach shaders through one combined buffer instead of one buffer per eye.
    bool DeliversEyeIndicesInOneBuffer() const { return m_EyeIndicesInOneBuffer; }

protected:
    bool m_EyeIndicesInOneBuffer = false;
};
