#pragma once
#include <cstdint>

class GfxDevice;
struct DeviceStencilState;

// Mask interaction of sprite and particle renderers: 0 none, 1 visible inside a mask, 2 outside.
enum MaskInteraction : int32_t
{
    kMaskInteractionNone = 0,
    kMaskInteractionVisibleInside = 1,
    kMaskInteractionVisibleOutside = 2,
};

// The current device's state object for the mode; null (and no device call) for other modes.
const DeviceStencilState* CreateMaskInteractionStencilState(int32_t mode);
// Masks write reference 1, so every masked draw tests against 1.
void SetMaskInteractionStencilState(GfxDevice& device, const DeviceStencilState* state);
