#pragma once
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
struct LightScreenRect;

// Limits an additive light's draws to its screen rectangle. rects: the light's normalised rectangle
// per eye; viewport: the camera's pixel rectangle (x, y, width, height), whose origin is added when
// addViewportOrigin is set (every target but a stack's own eye textures, which begin at the viewport).
void SetLightScissorRect(const LightScreenRect* rects, bool addViewportOrigin, const float* viewport,
                         GfxDevice& device);
// Puts a saved scissor state back: the rectangle when enabled, else no scissor.
void EnableLightScissor(bool enabled, const GfxRectInt& rect, GfxDevice& device);
