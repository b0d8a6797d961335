/*
 * Sets device state for drawing in pixel coordinates: an orthographic projection over a rectangle,
 * and a viewport snapped to whole pixels.
 */
#include "Runtime/Camera/PixelMatrices.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool identityView)
{
    Matrix4x4f projection;
    projection.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    device.SetProjectionMatrix(projection);
    // Without the flag the device's current view matrix stays in effect.
    if (identityView)
        device.SetViewMatrix(Matrix4x4f::identity);
}

void SetViewportRectf(const Rectf& rect)
{
    const RectInt pixels = RectfToRectInt(rect);
    GetGfxDevice().SetViewport(GfxRectInt{pixels.x, pixels.y, pixels.width, pixels.height});
}
