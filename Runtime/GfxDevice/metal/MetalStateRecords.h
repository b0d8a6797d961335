#pragma once
#include "Runtime/GfxDevice/GfxRenderStates.h"

// The Metal device's shared copies of the state descriptions: one per distinct description, handed out
// by the device's caches.
struct DeviceBlendState
{
    GfxBlendState sourceState;
};
struct DeviceDepthState
{
    GfxDepthState sourceState;
};
struct DeviceStencilState
{
    GfxStencilState sourceState;
};
struct DeviceRasterState
{
    GfxRasterState sourceState;
};
