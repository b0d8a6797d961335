#include "Runtime/Camera/ClearAndBlitQuad.h"
#include <algorithm>
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

bool ViewportCoversTarget(GfxDevice& device)
{
    const GfxRectInt viewport = device.GetViewport();
    const int32_t width = std::max(1, device.GetActiveRenderSurfaceWidth());
    const int32_t height = std::max(1, device.GetActiveRenderSurfaceHeight());
    return viewport.x == 0 && viewport.y == 0 && viewport.width == width && viewport.height == height;
}

void ClearActiveTarget(uint32_t clearFlags, const ColorRGBAf& color, int32_t stencil, ShaderPassContext&, float depth)
{
    GfxDevice& device = GetGfxDevice();
    if (ViewportCoversTarget(device))
    {
        device.Clear(clearFlags, color, depth, stencil);
        return;
    }
    // The device clears whole surfaces: limit it to the viewport.
    const bool scissorWasEnabled = device.IsScissorEnabled();
    const GfxRectInt savedScissor = device.GetScissorRect();
    device.SetScissorRect(device.GetViewport());
    device.Clear(clearFlags, color, depth, stencil);
    if (scissorWasEnabled)
        device.SetScissorRect(savedScissor);
    else
        device.DisableScissor();
}

bool WriteBlitQuad(GfxDevice& device, bool flipped, float x, float y, float width, float height)
{
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return false;
    const float vStart = flipped ? y + height : y;
    const float vEnd = flipped ? y : y + height;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo->GetChunk(20, 4, 0, 0, kPrimitiveQuads, &vertices, &indices) || vertices == nullptr)
        return false;
    const float quad[4][5] = {
        {0.0f, 0.0f, 0.1f, x, vStart},
        {0.0f, 1.0f, 0.1f, x, vEnd},
        {1.0f, 1.0f, 0.1f, x + width, vEnd},
        {1.0f, 0.0f, 0.1f, x + width, vStart},
    };
    float* out = static_cast<float*>(vertices);
    for (const auto& vertex : quad)
        for (float value : vertex)
            *out++ = value;
    vbo->ReleaseChunk(4, 0);
    return true;
}
