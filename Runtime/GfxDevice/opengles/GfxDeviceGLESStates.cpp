#include <algorithm>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
const DeviceBlendState* Opaque(const BlendStateObjectGLES* state)
{
    return reinterpret_cast<const DeviceBlendState*>(state);
}
const BlendStateObjectGLES* Blend(const DeviceBlendState* state)
{
    return reinterpret_cast<const BlendStateObjectGLES*>(state);
}
const DepthStateGLES* Depth(const DeviceDepthState* state)
{
    return reinterpret_cast<const DepthStateGLES*>(state);
}
const StencilStateGLES* Stencil(const DeviceStencilState* state)
{
    return reinterpret_cast<const StencilStateGLES*>(state);
}
const RasterStateGLES* Raster(const DeviceRasterState* state)
{
    return reinterpret_cast<const RasterStateGLES*>(state);
}
bool SameFactors(const BlendStateGLES::TargetGL& a, const BlendStateGLES::TargetGL& b)
{
    return a.sourceFactor == b.sourceFactor && a.destinationFactor == b.destinationFactor &&
           a.sourceAlphaFactor == b.sourceAlphaFactor && a.destinationAlphaFactor == b.destinationAlphaFactor;
}
bool SameEquations(const BlendStateGLES::TargetGL& a, const BlendStateGLES::TargetGL& b)
{
    return a.colorEquation == b.colorEquation && a.alphaEquation == b.alphaEquation;
}
} // namespace

void GfxDeviceGLES::InitDeviceStateGLES()
{
    DeviceStateGLES& s = m_StateGLES;
    // Nothing issued or owed yet; a stamp left from an earlier Init can only cost one extra barrier.
    s.barriers = MemoryBarriersGLES();
    for (int32_t i = 0; i < kRandomWriteTargetCount; ++i)
    {
        m_RandomWriteTextures[i] = 0;
        m_RandomWriteBuffers[i] = nullptr;
    }
    m_RandomWriteMax = -1;
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncAlways;
    s.defaultDepthState = s.stateObjects.GetDepth(depth);
    s.defaultBlendState = s.stateObjects.GetBlend(GfxBlendState());
    GfxBlendState noColor;
    for (GfxBlendTargetState& target : noColor.targets)
        target.writeMask = 0;
    s.noColorWriteBlendState = s.stateObjects.GetBlend(noColor);
    GfxStencilState stencil;
    stencil.enabled = 0;
    s.defaultStencilState = s.stateObjects.GetStencil(stencil);
    s.defaultRasterState = s.stateObjects.GetRaster(GfxRasterState());
}

// After the wrapper's reset GL holds exactly these defaults.
void GfxDeviceGLES::ResetStateObjects()
{
    DeviceStateGLES& s = m_StateGLES;
    s.depthState = s.defaultDepthState;
    s.blendState = s.defaultBlendState;
    s.rasterState = s.defaultRasterState;
    m_RequestedRasterState = s.defaultRasterState;
    s.stencilState = s.defaultStencilState;
    s.stencilRef = 0;
    if (s.defaultStencilState != nullptr)
        m_Api.SetStencilState(s.defaultStencilState, 0);
    // The wrapper forgot its texture bindings; so does the unit table (its samplers stay made).
    for (DeviceTextureUnitsGLES::Unit& unit : s.textureUnits.units)
        unit = DeviceTextureUnitsGLES::Unit();
    s.textureUnits.activeUnit = -1;
}

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    return const_cast<DeviceBlendState*>(Opaque(m_StateGLES.stateObjects.GetBlend(state)));
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    return reinterpret_cast<DeviceDepthState*>(const_cast<DepthStateGLES*>(m_StateGLES.stateObjects.GetDepth(state)));
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    return reinterpret_cast<DeviceStencilState*>(
        const_cast<StencilStateGLES*>(m_StateGLES.stateObjects.GetStencil(state)));
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    return reinterpret_cast<DeviceRasterState*>(
        const_cast<RasterStateGLES*>(m_StateGLES.stateObjects.GetRaster(state)));
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    const DepthStateGLES* object = Depth(state);
    if (object == nullptr)
        return;
    // Nothing to test against or write into.
    if (HasNoStorage(GetFramebuffer().GetRequestedSetup().depth))
        object = m_StateGLES.defaultDepthState;
    const DepthStateGLES* old = m_StateGLES.depthState;
    if (object == old)
        return;
    m_StateGLES.depthState = object;
    if (old == nullptr || old->function != object->function)
        m_Api.gl.glDepthFunc(object->function);
    if (old == nullptr || (old->source.depthWrite != 0) != (object->source.depthWrite != 0))
        m_Api.gl.glDepthMask(object->source.depthWrite != 0 ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    const StencilStateGLES* object = Stencil(state);
    if (object == nullptr || (object == m_StateGLES.stencilState && stencilRef == m_StateGLES.stencilRef))
        return;
    m_StateGLES.stencilState = object;
    m_StateGLES.stencilRef = stencilRef;
    m_Api.SetStencilState(object, stencilRef);
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state)
{
    const BlendStateObjectGLES* object = Blend(state);
    if (object == nullptr)
        return;
    if (HasNoStorage(GetFramebuffer().GetRequestedSetup().color[0]))
    {
        bool anyMask = false;
        for (const GfxBlendTargetState& target : object->source.targets)
            anyMask = anyMask || target.writeMask != 0;
        if (anyMask)
        {
            GfxBlendState silent = object->source;
            for (GfxBlendTargetState& target : silent.targets)
                target.writeMask = 0;
            object = m_StateGLES.stateObjects.GetBlend(silent);
        }
    }
    else if (object->source.targets[0].writeMask == 0)
        object = m_StateGLES.noColorWriteBlendState;
    ApplyBlendState(object);
}

void GfxDeviceGLES::ApplyBlendState(const BlendStateObjectGLES* object)
{
    const BlendStateObjectGLES* old = m_StateGLES.blendState;
    if (object == old)
        return;
    m_StateGLES.blendState = object;
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const bool wasBlending = old != nullptr && old->gl.blendingEnabled;
    const bool separate = object->source.separateMRTBlend != 0 && caps.hasSeparateMRTBlend &&
                          m_Api.gl.glBlendFuncSeparatei != nullptr && m_Api.gl.glColorMaski != nullptr;
    const bool separateChanged = old == nullptr || old->source.separateMRTBlend != object->source.separateMRTBlend;

    if (!object->gl.blendingEnabled)
    {
        if (wasBlending || old == nullptr)
            m_Api.Disable(kGLESCapBlend);
        m_Api.SetColorMask(ColorMaskToGLES(object->source.targets[0].writeMask));
    }
    else
    {
        if (!wasBlending)
            m_Api.Enable(kGLESCapBlend);
        const bool force = !wasBlending || separateChanged;
        const int count = separate ? std::max(1, int(GetActiveRenderTargetCount())) : 1;
        for (int i = 0; i < count; ++i)
        {
            const BlendStateGLES::TargetGL& g = object->gl.gl[i];
            const uint8_t mask = object->source.targets[i].writeMask;
            if (separate)
            {
                if (force || old->source.targets[i].writeMask != mask)
                {
                    const uint32_t m = ColorMaskToGLES(mask);
                    m_Api.gl.glColorMaski(i, (m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
                }
                if (force || !SameFactors(old->gl.gl[i], g))
                    m_Api.gl.glBlendFuncSeparatei(i, g.sourceFactor, g.destinationFactor, g.sourceAlphaFactor,
                                                  g.destinationAlphaFactor);
            }
            else
            {
                m_Api.SetColorMask(ColorMaskToGLES(mask));
                if (force || !SameFactors(old->gl.gl[0], g))
                    m_Api.gl.glBlendFuncSeparate(g.sourceFactor, g.destinationFactor, g.sourceAlphaFactor,
                                                 g.destinationAlphaFactor);
            }
            if (!force && SameEquations(old->gl.gl[i], g))
                continue;
            if ((g.equationClass & BlendStateGLES::kEquationAdvanced) != 0)
            {
                if (!caps.hasBlendAdvanced)
                    continue;
                if (separate && m_Api.gl.glBlendEquationi != nullptr)
                    m_Api.gl.glBlendEquationi(i, g.colorEquation);
                else
                    m_Api.gl.glBlendEquation(g.colorEquation);
            }
            else if ((g.equationClass & BlendStateGLES::kEquationMinMax) != 0 && !caps.hasBlendMinMax)
                continue;
            else if (separate && m_Api.gl.glBlendEquationSeparatei != nullptr)
                m_Api.gl.glBlendEquationSeparatei(i, g.colorEquation, g.alphaEquation);
            else
                m_Api.gl.glBlendEquationSeparate(g.colorEquation, g.alphaEquation);
        }
    }
    if (object->gl.source.alphaToCoverage)
        m_Api.Enable(kGLESCapSampleAlphaToCoverage);
    else
        m_Api.Disable(kGLESCapSampleAlphaToCoverage);
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    const RasterStateGLES* object = state != nullptr ? Raster(state) : m_RequestedRasterState;
    if (object == nullptr)
        return;
    m_RequestedRasterState = object;
    if (m_State.depthBias != 0.0f || m_State.slopeDepthBias != 0.0f)
    {
        GfxRasterState biased = object->source;
        biased.depthBias += int32_t(m_State.depthBias);
        biased.slopeScaledDepthBias += m_State.slopeDepthBias;
        object = m_StateGLES.stateObjects.GetRaster(biased);
    }
    if (m_State.forceCullMode != -1)
    {
        GfxRasterState culled = object->source;
        culled.cullMode = uint32_t(m_State.forceCullMode);
        object = m_StateGLES.stateObjects.GetRaster(culled);
    }
    const RasterStateGLES* old = m_StateGLES.rasterState;
    if (object == old)
        return;
    m_StateGLES.rasterState = object;
    const GfxRasterState& s = object->source;
    if (old == nullptr || old->source.cullMode != s.cullMode)
        m_Api.SetCullMode(int(s.cullMode));
    if (GetGraphicsCaps().gles.hasDepthClamp && (old == nullptr || old->source.depthClip != s.depthClip))
    {
        if (s.depthClip != 0)
            m_Api.Disable(kGLESCapDepthClamp);
        else
            m_Api.Enable(kGLESCapDepthClamp);
    }
    if (old == nullptr || old->source.depthBias != s.depthBias ||
        old->source.slopeScaledDepthBias != s.slopeScaledDepthBias)
    {
        m_Api.gl.glPolygonOffset(s.slopeScaledDepthBias, float(s.depthBias));
        if (s.depthBias != 0 || s.slopeScaledDepthBias != 0.0f)
            m_Api.Enable(kGLESCapPolygonOffsetFill);
        else
            m_Api.Disable(kGLESCapPolygonOffsetFill);
    }
}

void GfxDeviceGLES::SetForceCullMode(int32_t cullMode)
{
    if (m_State.forceCullMode == cullMode)
        return;
    m_State.forceCullMode = cullMode;
    SetStateDirty(true);
    // The forced mode is folded into the raster state; re-apply the one asked for last.
    SetRasterState(nullptr);
}

void GfxDeviceGLES::BlendBarrier()
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (caps.hasBlendAdvanced && !caps.hasBlendAdvancedCoherent && m_Api.gl.glBlendBarrier != nullptr)
        m_Api.gl.glBlendBarrier();
}

// Clears write through the masks; the state objects' masks are put back afterwards.
void GfxDeviceGLES::RestoreWriteMasks(uint32_t clearFlags)
{
    const DeviceStateGLES& s = m_StateGLES;
    if ((clearFlags & kGfxClearColor) != 0 && s.blendState != nullptr)
        m_Api.SetColorMask(ColorMaskToGLES(s.blendState->source.targets[0].writeMask));
    if ((clearFlags & kGfxClearDepth) != 0 && s.depthState != nullptr && s.depthState->source.depthWrite == 0)
        m_Api.gl.glDepthMask(GL_FALSE);
    if ((clearFlags & kGfxClearStencil) != 0 && s.stencilState != nullptr && s.stencilState->source.writeMask != 255)
        m_Api.gl.glStencilMask(s.stencilState->source.writeMask);
}
