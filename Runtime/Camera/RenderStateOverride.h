#pragma once
#include <cstdint>

// Device-state handles: created by the graphics device and opaque here.
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;

enum RenderStateMask : uint32_t
{
    kRenderStateBlend = 1,
    kRenderStateRaster = 2,
    kRenderStateDepth = 4,
    kRenderStateStencil = 8, // the stencil state and the stencil reference
};

struct RenderStateOverride
{
    const DeviceBlendState* blendState;
    const DeviceDepthState* depthState;
    const DeviceRasterState* rasterState;
    const DeviceStencilState* stencilState;
    int32_t stencilRef;
    uint32_t mask;
};

// The four device states of a shader pass, as it hands them to the device.
struct PassDeviceStates
{
    const DeviceBlendState* blendState;
    const DeviceDepthState* depthState;
    const DeviceRasterState* rasterState;
    const DeviceStencilState* stencilState;
};

// Replaces the states whose mask bit is set; the rest, and the stencil reference without bit 8, stay.
void ApplyRenderStateOverride(const RenderStateOverride& stateOverride, PassDeviceStates& states, int32_t& stencilRef);
