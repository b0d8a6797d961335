// Fixed-function state of the Metal device: changes only record values and dirty flags; the draw
// preparation sends them to the encoder.
#include "Platform/Metal/MetalEncoders.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"

// The state comes out of m_StateCaches as a raw pointer. The setters further down compare such
// pointers by address and not by content, so two equal descriptions count as the same state only
// if they share one object.
DeviceBlendState* GfxDeviceMetalBase::CreateBlendState(const GfxBlendState& state)
{
    return m_StateCaches->GetBlend(state);
}

DeviceDepthState* GfxDeviceMetalBase::CreateDepthState(const GfxDepthState& state)
{
    return m_StateCaches->GetDepth(state);
}

DeviceStencilState* GfxDeviceMetalBase::CreateStencilState(const GfxStencilState& state)
{
    return m_StateCaches->GetStencil(state);
}

DeviceRasterState* GfxDeviceMetalBase::CreateRasterState(const GfxRasterState& state)
{
    return m_StateCaches->GetRaster(state);
}

void GfxDeviceMetalBase::SetBlendState(const DeviceBlendState* state)
{
    // The pipeline key picks it up.
    m_Context.blendState = state;
}

void GfxDeviceMetalBase::SetRasterState(const DeviceRasterState* state)
{
    // Setting the state that is already current leaves the flag alone, so repeated calls cause no
    // extra work at the next draw.
    if (m_Context.rasterState == state)
        return;
    m_Context.rasterState = state;
    m_RasterStateChanged = true;
}

void GfxDeviceMetalBase::SetDepthState(const DeviceDepthState* state)
{
    if (m_Context.depthState == state)
        return;
    m_Context.depthState = state;
    m_DepthStencilStateChanged = true;
}

void GfxDeviceMetalBase::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    // The reference value takes part in the comparison because it can change while the state
    // object stays the same: going from reference 1 to 2 with one state still raises the flag.
    if (m_Context.stencilState == state && m_Context.stencilRef == stencilRef)
        return;
    m_Context.stencilState = state;
    m_Context.stencilRef = stencilRef;
    m_DepthStencilStateChanged = true;
}

void GfxDeviceMetalBase::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
}

bool GfxDeviceMetalBase::GetSRGBWrite()
{
    return m_SRGBWrite;
}

// Raises both the raster and the depth-stencil flag, as the other two facing switches,
// SetInvertProjectionMatrix and SetBackfaceMode, do. The value lives in m_State, so stateDirty has
// to be raised with it.
void GfxDeviceMetalBase::SetUserBackfaceMode(bool enable)
{
    if (m_State.userBackface == enable)
        return;
    m_State.userBackface = enable;
    m_State.stateDirty = true;
    m_RasterStateChanged = true;
    m_DepthStencilStateChanged = true;
}

void GfxDeviceMetalBase::SetForceCullMode(int32_t cullMode)
{
    if (m_State.forceCullMode == cullMode)
        return;
    m_State.forceCullMode = cullMode;
    m_State.stateDirty = true;
    // Culling belongs to the raster state alone, so the depth-stencil flag stays as it is.
    m_RasterStateChanged = true;
}

void GfxDeviceMetalBase::SetWireframe(bool enable)
{
    if (m_Wireframe == enable)
        return;
    // Tessellated draws also read this field, to put the encoder's fill mode back after drawing
    // lines.
    m_Wireframe = enable;
    m_RasterStateChanged = true;
}

bool GfxDeviceMetalBase::GetWireframe()
{
    return m_Wireframe;
}

void GfxDeviceMetalBase::SetInvertProjectionMatrix(bool enable)
{
    // The comparison has to come before the base class call, which stores the new value and would
    // make the two sides equal.
    if (GetInvertProjectionMatrix() == enable)
        return;
    GfxDevice::SetInvertProjectionMatrix(enable);
    m_RasterStateChanged = true;
    m_DepthStencilStateChanged = true;
}

void GfxDeviceMetalBase::SetBackfaceMode(bool backface)
{
    if (m_BackfaceWinding == backface)
        return;
    m_BackfaceWinding = backface;
    m_RasterStateChanged = true;
    m_DepthStencilStateChanged = true;
}

void GfxDeviceMetalBase::SetGlobalDepthBias(float bias, float slopeBias)
{
    GfxDevice::SetGlobalDepthBias(bias, slopeBias);
    // There is no comparison with the old bias here, so each call flags the raster state, even one
    // with unchanged values.
    m_RasterStateChanged = true;
}

void GfxDeviceMetalBase::SetViewMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetViewMatrix(matrix);
}

void GfxDeviceMetalBase::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetProjectionMatrix(matrix);
}

void GfxDeviceMetalBase::UpdateViewProjectionMatrix()
{
    GfxDevice::UpdateViewProjectionMatrix();
}

void GfxDeviceMetalBase::SetViewport(const GfxRectInt& rect)
{
    m_Context.viewport = rect;
    // FlipRectForSurface changes its argument in place, hence the copy. It depends on the first
    // colour target, so the targets have to be set before the viewport.
    GfxRectInt flipped = rect;
    FlipRectForSurface(m_Context.activeTargets.color[0], flipped);
    // Side-by-side stereo applies a viewport per eye itself.
    if (GetSinglePassStereo() == kSinglePassStereoSideBySide)
        return;
    ApplyViewport(flipped);
}

void GfxDeviceMetalBase::ApplyViewport(const GfxRectInt& rect)
{
    m_Context.viewport = rect;
    // With no open encoder only the recorded value changes and nothing is sent.
    if (!m_Context.IsRenderEncoderOpen() || m_Context.GetRenderEncoder() == nullptr)
        return;
    m_Context.GetRenderEncoder()->setViewport(MakeMetalViewport(rect));
}

MTLViewport MakeMetalViewport(const GfxRectInt& rect)
{
    MTLViewport viewport;
    // Going through float keeps integers exact up to 16777216, far above any texture size. The
    // depth range is fixed at 0 to 1.
    viewport.originX = double(float(rect.x));
    viewport.originY = double(float(rect.y));
    viewport.width = double(float(rect.width));
    viewport.height = double(float(rect.height));
    viewport.znear = 0.0;
    viewport.zfar = 1.0;
    return viewport;
}

GfxRectInt GfxDeviceMetalBase::GetViewport()
{
    return m_Context.viewport;
}

void GfxDeviceMetalBase::SetScissorRect(const GfxRectInt& rect)
{
    m_Context.scissorRect = rect;
    // Has to be set before ApplyScissorRect, which sends nothing to the encoder while scissoring
    // is disabled.
    m_Context.scissorEnabled = true;
    GfxRectInt flipped = rect;
    FlipRectForSurface(m_Context.activeTargets.color[0], flipped);
    ApplyScissorRect(flipped);
}

void GfxDeviceMetalBase::ApplyScissorRect(const GfxRectInt& rect)
{
    m_Context.scissorRect = rect;
    if (!m_Context.IsRenderEncoderOpen() || !m_Context.scissorEnabled || m_Context.GetRenderEncoder() == nullptr)
        return;
    MTLScissorRect scissor;
    // The casts do not clamp. The rectangle must already be non-negative and lie within the render
    // target, as Metal requires of a scissor rectangle.
    scissor.x = uint32_t(rect.x);
    scissor.y = uint32_t(rect.y);
    scissor.width = uint32_t(rect.width);
    scissor.height = uint32_t(rect.height);
    m_Context.GetRenderEncoder()->setScissorRect(scissor);
}

void GfxDeviceMetalBase::DisableScissor()
{
    // Metal cannot switch scissoring off: a rectangle over the whole target stands for "disabled".
    GfxRectInt full;
    if (const RenderSurfaceBase* surface = m_Context.activeTargets.color[0])
    {
        // The scaled size counts only when both sides are non-zero; otherwise the full surface
        // size is used. A 1920x1080 surface scaled to 960x540 gives a 960x540 rectangle.
        const bool scaled = surface->scaledWidth != 0 && surface->scaledHeight != 0;
        full.width = scaled ? surface->scaledWidth : surface->width;
        full.height = scaled ? surface->scaledHeight : surface->height;
    }
    ApplyScissorRect(full);
    // Cleared last: ApplyScissorRect returns early once the flag is false, and the encoder would
    // then keep the old, smaller rectangle.
    m_Context.scissorEnabled = false;
}

bool GfxDeviceMetalBase::IsScissorEnabled()
{
    return m_Context.scissorEnabled;
}

GfxRectInt GfxDeviceMetalBase::GetScissorRect()
{
    return m_Context.scissorRect;
}

// Lets code without a device pointer reach the device's depth-stencil states; the result is null
// when there is no Metal device.
MTLDepthStencilState* GetDepthStencilStateMetal(const DepthStencilKey& key)
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    return device != nullptr ? device->GetDepthStencilState(key) : nullptr;
}
