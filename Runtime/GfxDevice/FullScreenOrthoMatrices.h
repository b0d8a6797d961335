#pragma once
#include "Runtime/Math/Matrix4x4.h"

class GfxDevice;

// The device's world, view and projection matrices, as they were before a full-screen draw.
struct SavedDeviceMatrices
{
    Matrix4x4f world;
    Matrix4x4f view;
    Matrix4x4f projection;
};

// Full-screen quads are drawn in the unit square: an orthographic projection over 0..1 in x and y
// with the given depth range, and an identity view (which, as every new view, resets the world).
void SetFullScreenOrthoMatrices(GfxDevice& device, float nearPlane, float farPlane);
// The common case: depths -1 to 100 and an identity world too. Returns the matrices it replaced.
SavedDeviceMatrices LoadFullScreenOrthoMatrices(GfxDevice& device);
void RestoreDeviceMatrices(GfxDevice& device, const SavedDeviceMatrices& saved);
