#pragma once
#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/Math/Rect.h"

class GfxDevice;

// Pixel coordinates of the rectangle onto the viewport: an orthographic projection over it with depths
// -1 to 100, and an identity view when asked.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool identityView);
// The current device's viewport over the rectangle's pixels, edges rounded to the nearest pixel.
void SetViewportRectf(const Rectf& rect);
