#pragma once
class GfxDevice;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;

// The device states the GLES draw benchmarks draw transparent quads with: alpha blending, depth
// tested but not written, no culling, stencil off.
struct AlphaBlendedStates
{
    DeviceBlendState* blend = nullptr;
    DeviceDepthState* depth = nullptr;
    DeviceRasterState* raster = nullptr;
    DeviceStencilState* stencil = nullptr;
};

AlphaBlendedStates CreateAlphaBlendedStates(GfxDevice& device);
