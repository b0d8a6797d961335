/*
 * Describes four device states, changing just the fields that must differ from the descriptors'
 * defaults, and has the device create each one.
 */
#include "Benchmarks/Support/AlphaBlendedStates.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"

AlphaBlendedStates CreateAlphaBlendedStates(GfxDevice& device)
{
    AlphaBlendedStates states;
    GfxBlendState alpha;
    // A source alpha of 0.25 gives 0.25 of the source plus 0.75 of what is already there.
    alpha.targets[0].srcBlend = kBlendSrcAlpha;
    alpha.targets[0].dstBlend = kBlendOneMinusSrcAlpha;
    states.blend = device.CreateBlendState(alpha);
    GfxDepthState test;
    test.depthWrite = 0;
    test.depthFunc = kFuncLEqual;
    states.depth = device.CreateDepthState(test);
    GfxRasterState noCull;
    noCull.cullMode = kCullOff;
    states.raster = device.CreateRasterState(noCull);
    states.stencil = device.CreateStencilState(GfxStencilState());
    return states;
}
