/*
 * Turns engine state descriptors into GL state objects and interns them, so that equal descriptors
 * yield the same address and can be compared by pointer. Each getter looks up the descriptor's
 * bytes and, on a miss, translates once and stores the result in its map. Entries are never erased
 * here, and map nodes do not move, so returned pointers last as long as the caches.
 */
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"

const DepthStateGLES* StateObjectCachesGLES::GetDepth(const GfxDepthState& state)
{
    auto found = depth.find(StateKeyGLES<GfxDepthState>(state));
    if (found == depth.end())
    {
        DepthStateGLES object;
        object.source = state;
        // A comparison value beyond the last one is read as "always", which keeps the index inside
        // the table.
        object.function = gles::kComparisonFunction[state.depthFunc <= uint8_t(kFuncAlways) ? state.depthFunc : uint8_t(kFuncAlways)];
        found = depth.emplace(StateKeyGLES<GfxDepthState>(state), object).first;
    }
    return &found->second;
}

const StencilStateGLES* StateObjectCachesGLES::GetStencil(const GfxStencilState& state)
{
    auto found = stencil.find(StateKeyGLES<GfxStencilState>(state));
    if (found == stencil.end())
    {
        StencilStateGLES::Source source;
        source.enabled = state.enabled;
        source.readMask = state.readMask;
        source.writeMask = state.writeMask;
        // Filled by position, so the order must match StencilStateGLES::Face: comparison, pass,
        // fail, depth-fail.
        source.front = {state.front.comparison, state.front.passOperation, state.front.failOperation,
                        state.front.depthFailOperation};
        source.back = {state.back.comparison, state.back.passOperation, state.back.failOperation,
                       state.back.depthFailOperation};
        found = stencil.emplace(StateKeyGLES<GfxStencilState>(state), MakeStencilStateGLES(source)).first;
    }
    return &found->second;
}

const BlendStateObjectGLES* StateObjectCachesGLES::GetBlend(const GfxBlendState& state)
{
    auto found = blend.find(StateKeyGLES<GfxBlendState>(state));
    if (found == blend.end())
    {
        BlendStateGLES::Source source;
        for (int i = 0; i < 8; ++i)
        {
            const GfxBlendTargetState& t = state.targets[i];
            source.targets[i] = {t.writeMask,     t.srcBlend, t.dstBlend,   t.srcBlendAlpha,
                                 t.dstBlendAlpha, t.blendOp,  t.blendOpAlpha};
        }
        source.alphaToCoverage = state.alphaToMask != 0;
        BlendStateObjectGLES object;
        object.source = state;
        // The source built above does not carry separateMRTBlend, so that flag is merged into the
        // result afterwards.
        object.gl = MakeBlendStateGLES(source);
        // Per-target blending is always set up in full.
        object.gl.blendingEnabled = object.gl.blendingEnabled || state.separateMRTBlend != 0;
        found = blend.emplace(StateKeyGLES<GfxBlendState>(state), object).first;
    }
    return &found->second;
}

const RasterStateGLES* StateObjectCachesGLES::GetRaster(const GfxRasterState& state)
{
    auto found = raster.find(StateKeyGLES<GfxRasterState>(state));
    // Raster state has no GL translation; the object just wraps its descriptor.
    if (found == raster.end())
        found = raster.emplace(StateKeyGLES<GfxRasterState>(state), RasterStateGLES{state}).first;
    return &found->second;
}

uint32_t ColorMaskToGLES(uint8_t writeMask)
{
    // The two layouts run in opposite directions, so the mask cannot be passed through: red and
    // green, 8 + 4 = 12, become 1 + 2 = 3.
    return ((writeMask & kColorWriteR) ? 1u : 0u) | ((writeMask & kColorWriteG) ? 2u : 0u) |
           ((writeMask & kColorWriteB) ? 4u : 0u) | ((writeMask & kColorWriteA) ? 8u : 0u);
}
