#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"

// The cached render state of a device, kept as one record so that SaveDeviceState and
// RestoreDeviceState can copy it whole: the scalar state first, then the matrices.
struct GfxDeviceState
{
    enum MatrixIndex
    {
        kMatrixWorld = 0,
        kMatrixView,
        kMatrixProjection,
        kMatrixDeviceProjection,
        kMatrixWorldView,
        kMatrixViewProjection,
        // The remaining entries are built-in matrices that later render code keeps here.
        kMatrixCount = 21
    };

    bool worldDirty = false;
    bool stateDirty = true;
    bool invertProjection = false;
    bool userBackface = false;
    bool viewSet = false;
    int32_t forceCullMode = -1;
    float depthBias = 0.0f;
    float slopeDepthBias = 0.0f;
    int32_t globalStencilRefBits = 0;
    Matrix4x4f matrices[kMatrixCount];

    GfxDeviceState()
    {
        for (Matrix4x4f& matrix : matrices)
            matrix.SetIdentity();
    }
};
