#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"

SavedDeviceMatrices LoadFullScreenOrthoMatrices(GfxDevice& device)
{
    const SavedDeviceMatrices saved = {device.GetWorldMatrix(), device.GetViewMatrix(), device.GetProjectionMatrix()};
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    return saved;
}

void RestoreDeviceMatrices(GfxDevice& device, const SavedDeviceMatrices& saved)
{
    device.SetWorldMatrix(saved.world);
    device.SetViewMatrix(saved.view);
    device.SetProjectionMatrix(saved.projection);
}
