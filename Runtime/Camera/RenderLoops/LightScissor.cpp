/*
 * Turns a light's normalised per-eye rectangles into pixel scissors on the device. Each rectangle
 * is scaled by the viewport and rounded, then either one eye's result is set or, in single-pass
 * stereo, the union of both. A saved scissor state can be put back afterwards.
 */
#include "Runtime/Camera/RenderLoops/LightScissor.h"
#include <algorithm>
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// With viewport (100, 0, 800, 600), x 0.25 and width 0.5 give x 200 and width 400; adding the
// origin moves x to 300. Rounding comes last, so a fractional origin counts too.
GfxRectInt ToPixels(const LightScreenRect& rect, bool addViewportOrigin, const float* viewport)
{
    Rectf pixels;
    pixels.x = rect.x * viewport[2];
    pixels.y = rect.y * viewport[3];
    pixels.width = rect.width * viewport[2];
    pixels.height = rect.height * viewport[3];
    if (addViewportOrigin)
    {
        pixels.x += viewport[0];
        pixels.y += viewport[1];
    }
    const RectInt rounded = RectfToRectInt(pixels);
    GfxRectInt out;
    out.x = rounded.x;
    out.y = rounded.y;
    out.width = rounded.width;
    out.height = rounded.height;
    return out;
}

GfxRectInt Join(const GfxRectInt& a, const GfxRectInt& b)
{
    // The size is taken from the far edges: x 10 width 20 joined with x 25 width 30 gives x 10,
    // width 55 - 10 = 45.
    const int32_t x = std::min(a.x, b.x);
    const int32_t y = std::min(a.y, b.y);
    GfxRectInt out;
    out.x = x;
    out.y = y;
    out.width = std::max(a.x + a.width, b.x + b.width) - x;
    out.height = std::max(a.y + a.height, b.y + b.height) - y;
    return out;
}
} // namespace

void SetLightScissorRect(const LightScreenRect* rects, bool addViewportOrigin, const float* viewport, GfxDevice& device)
{
    // Both entries are read in every mode, so rects must hold two rectangles even for a mono
    // camera.
    const GfxRectInt left = ToPixels(rects[0], addViewportOrigin, viewport);
    const GfxRectInt right = ToPixels(rects[1], addViewportOrigin, viewport);
    const int32_t mode = device.GetSinglePassStereo();
    if (mode != kSinglePassStereoNone)
    {
        // One pass draws both eyes: the scissor must hold the light in either.
        const GfxRectInt joined = Join(left, right);
        // Side by side, the second eye's scissor lies half the viewport width further right: 1280
        // pixels shift it by 640, and the shift is at least 1.
        GfxRectInt second = joined;
        if (mode == kSinglePassStereoSideBySide)
            second.x += std::max(1, static_cast<int32_t>(viewport[2] * 0.5f));
        device.SetStereoScissorRects(joined, second);
        return;
    }
    const bool rightEye = device.GetSinglePassStereoBlock().GetCurrentEye() == kStereoEyeRight;
    device.SetScissorRect(rightEye ? right : left);
}

void EnableLightScissor(bool enabled, const GfxRectInt& rect, GfxDevice& device)
{
    if (enabled)
        device.SetScissorRect(rect);
    else
        device.DisableScissor();
}
