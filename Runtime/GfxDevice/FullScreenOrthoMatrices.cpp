#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void SetFullScreenOrthoMatrices(GfxDevice& device, float nearPlane, float farPlane)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
}

SavedDeviceMatrices LoadFullScreenOrthoMatrices(GfxDevice& device)
{
    const SavedDeviceMatrices saved = {device.GetWorldMatrix(), device.GetViewMatrix(), device.GetProjectionMatrix()};
    SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);
    device.SetWorldMatrix(Matrix4x4f::identity);
    return saved;
}

void RestoreDeviceMatrices(GfxDevice& device, const SavedDeviceMatrices& saved)
{
    // The world goes last: setting the view resets it.
    device.SetProjectionMatrix(saved.projection);
    device.SetViewMatrix(saved.view);
    device.SetWorldMatrix(saved.world);
}
