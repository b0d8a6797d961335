#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/BuiltinShaderNames.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// The device's store of built-in shader values, filled by index (BuiltinShaderNames.h) and read by
// the parameter-block writers. The dirty byte tells the device to upload them again.
struct DeviceBuiltinValues
{
    bool dirty;
    Vector4f vectors[kShaderVecCount];
    Matrix4x4f matrices[kShaderMatCount];
    ShaderTextureValue textures[kShaderTexCount];

    DeviceBuiltinValues() : dirty(false)
    {
        for (Vector4f& vector : vectors)
            vector = Vector4f{0.0f, 0.0f, 0.0f, 0.0f};
        // Empty light position slots start at x = 1.
        for (int32_t i = 0; i < 8; ++i)
            vectors[kShaderVecLightPosition0 + i].x = 1.0f;
        for (Matrix4x4f& matrix : matrices)
            matrix.SetZero();
        for (ShaderTextureValue& texture : textures)
            texture = ShaderTextureValue{0, 0, {1, 0, 0}, -1};
    }

    Vector4f& GetVector(BuiltinShaderVector index) { return vectors[index]; }
    Matrix4x4f& GetMatrix(BuiltinShaderMatrix index) { return matrices[index]; }
};

static_assert(kShaderVecCount == 121, "121 built-in vectors");
static_assert(kShaderMatCount == 21, "21 built-in matrices");
static_assert(kShaderTexCount == 25, "25 built-in textures");
static_assert(kShaderVecProjectionParams == 38, "_ProjectionParams is vector 38");
static_assert(kShaderMatGLStateMatrixProjection == 0 && kShaderMatMatrixV == 1 && kShaderMatMatrixInvV == 2 &&
                  kShaderMatMatrixVP == 3,
              "the device writes the first four built-in matrices");
