/*
 * Builds an orthographic projection over the unit square and sets it on the device, followed by an
 * identity view.
 */
#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"

void SetFullScreenOrthoMatrices(GfxDevice& device, float nearPlane, float farPlane)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
}
