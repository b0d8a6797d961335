#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Math/Matrix4x4.h"

// The device state that SaveDeviceState and RestoreDeviceState carry between devices, in order:
// the built-in shader values, the world matrix, the caller's projection, the world-view cache with
// its dirty byte, then the render-state block. The view, its inverse, the device projection and the
// view-projection are the first four built-in matrices.
struct GfxDeviceState
{
    DeviceBuiltinValues builtins;
    Matrix4x4f world;
    // The projection as the caller set it, before the device adjusted it.
    Matrix4x4f projection;
    Matrix4x4f worldView;
    bool worldViewDirty = true;

    // Render-state block. Any write sets stateDirty; the back end applies the block before drawing.
    bool insideFrame = false;
    int32_t activeCubeFace = -1;
    int32_t activeMipLevel = 0;
    int32_t activeDepthSlice = 0;
    int32_t renderLoopValue = 0;
    bool invertProjection = false;
    bool userBackface = false;
    int32_t forceCullMode = -1;
    float depthBias = 0.0f;
    float slopeDepthBias = 0.0f;
    int32_t globalStencilRefBits = 0;
    bool stateDirty = true;

    GfxDeviceState()
    {
        world.SetIdentity();
        projection.SetIdentity();
        worldView.SetIdentity();
    }
};
