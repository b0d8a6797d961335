/*
 * Overlays chosen device-state handles on those of a shader pass, copying pointers only and taking
 * no ownership.
 */
#include "Runtime/Camera/RenderStateOverride.h"

void ApplyRenderStateOverride(const RenderStateOverride& stateOverride, PassDeviceStates& states, int32_t& stencilRef)
{
    const uint32_t mask = stateOverride.mask;
    // With mask 5 the blend and depth handles change while raster and stencil stay.
    if (mask & kRenderStateBlend)
        states.blendState = stateOverride.blendState;
    if (mask & kRenderStateDepth)
        states.depthState = stateOverride.depthState;
    if (mask & kRenderStateRaster)
        states.rasterState = stateOverride.rasterState;
    if (mask & kRenderStateStencil)
    {
        states.stencilState = stateOverride.stencilState;
        stencilRef = stateOverride.stencilRef;
    }
}
