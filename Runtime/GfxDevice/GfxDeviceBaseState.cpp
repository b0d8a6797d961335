// The matrices, device-state snapshots and frame statistics that every device keeps in GfxDevice.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Tells SetStereoMatrix which of an eye's matrices to write; the eye is its first argument.
enum StereoMatrixKind
{
    kStereoProjection = 0,
    kStereoView = 1,
};

const int32_t kStereoLeftEye = 0;
const int32_t kStereoRightEye = 1;
} // namespace

// Only marks the world-view product stale; GetWorldViewMatrix multiplies when next asked.
// SetViewMatrix resets the world to identity, so an object's world has to be set after the view.
void GfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.world = matrix;
    m_State.worldViewDirty = true;
}

void GfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    DeviceBuiltinValues& builtins = m_State.builtins;
    m_State.worldViewDirty = true;
    builtins.dirty = true;
    builtins.matrices[kShaderMatMatrixV] = matrix;
    // A singular view yields a zero inverse.
    InvertMatrix3x4(matrix, builtins.matrices[kShaderMatMatrixInvV]);
    // Every camera starts its objects from the identity; a world set earlier is gone.
    m_State.world.SetIdentity();
    // Projection times view, built in place: the projection is copied in first, then multiplied by
    // the view. It takes the device projection held at this moment, so setting the projection
    // first and the view second leaves the product up to date.
    Matrix4x4f& viewProjection = builtins.matrices[kShaderMatMatrixVP];
    viewProjection = builtins.matrices[kShaderMatGLStateMatrixProjection];
    MultiplyMatrices4x4(viewProjection, matrix);
    m_MatrixChangeBits |= kViewMatrixChanged;
    if (m_SinglePassStereoActive)
    {
        // Both eyes get the same view here; one that differs per eye has to be set afterwards.
        SetStereoMatrix(kStereoLeftEye, kStereoView, matrix);
        SetStereoMatrix(kStereoRightEye, kStereoView, matrix);
    }
}

void GfxDevice::AdjustProjectionForDevice(Matrix4x4f& projection)
{
    uint32_t flags = 0;
    if (GetGraphicsCaps().usesOpenGLDepthRange)
        flags |= kProjectionOpenGLDepthRange;
    if (m_State.invertProjection)
        flags |= kProjectionInvertY;
    // The real device knows how its API wants projections; a client asks the device behind it.
    GfxDevice* real = GetUncheckedRealGfxDevice();
    (real != nullptr ? real : this)->CalculateDeviceProjectionMatrix(projection, flags);
}

void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    DeviceBuiltinValues& builtins = m_State.builtins;
    builtins.dirty = true;
    Matrix4x4f& deviceProjection = builtins.matrices[kShaderMatGLStateMatrixProjection];
    // The copy is adjusted in place, while m_State.projection keeps the caller's matrix.
    // GetProjectionMatrix and GetDeviceProjectionMatrix can therefore answer differently.
    deviceProjection = matrix;
    AdjustProjectionForDevice(deviceProjection);
    m_State.projection = matrix;
    m_MatrixChangeBits |= kProjectionMatrixChanged;
    if (m_SinglePassStereoActive)
    {
        SetStereoMatrix(kStereoLeftEye, kStereoProjection, matrix);
        SetStereoMatrix(kStereoRightEye, kStereoProjection, matrix);
    }
    // The view-projection waits for UpdateViewProjectionMatrix or the next view.
}

void GfxDevice::UpdateViewProjectionMatrix()
{
    DeviceBuiltinValues& builtins = m_State.builtins;
    builtins.dirty = true;
    Matrix4x4f& viewProjection = builtins.matrices[kShaderMatMatrixVP];
    viewProjection = builtins.matrices[kShaderMatGLStateMatrixProjection];
    MultiplyMatrices4x4(viewProjection, builtins.matrices[kShaderMatMatrixV]);
}

void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    // The flip below is a toggle, so a repeated call must stop here: with a y scale of 1.5, the
    // first enable gives -1.5, and a second pass would bring back 1.5 while the flag still said
    // inverted.
    if (m_State.invertProjection == enable)
        return;
    m_State.invertProjection = enable;
    m_State.stateDirty = true;
    DeviceBuiltinValues& builtins = m_State.builtins;
    builtins.vectors[kShaderVecProjectionParams].x = enable ? -1.0f : 1.0f;
    // Only the y scale and offset flip; the shear terms of the row stay.
    Matrix4x4f& deviceProjection = builtins.matrices[kShaderMatGLStateMatrixProjection];
    deviceProjection.m_Data[5] = -deviceProjection.m_Data[5];
    deviceProjection.m_Data[13] = -deviceProjection.m_Data[13];
    m_MatrixChangeBits |= kProjectionMatrixChanged;
    UpdateViewProjectionMatrix();
}

// Works in place on column-by-column storage: row r of column c is m[4 * c + r], so offset 1 is
// the y row, 2 the z row and 3 the w row.
void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, uint32_t flags)
{
    float* m = matrix.m_Data;
    const bool reversedZ = GetGraphicsCaps().usesReverseZ;
    if ((flags & kProjectionOpenGLDepthRange) != 0)
    {
        // Depth already spans -w to w; only a reversed buffer needs the z row negated.
        if (reversedZ)
        {
            for (int column = 0; column < 4; ++column)
                m[4 * column + 2] = -m[4 * column + 2];
        }
        return;
    }
    if ((flags & kProjectionInvertY) != 0)
    {
        for (int column = 0; column < 4; ++column)
            m[4 * column + 1] = -m[4 * column + 1];
    }
    // Clip depth from [-w, w] to [0, w], or to [w, 0] for a reversed buffer.
    const float scale = reversedZ ? -0.5f : 0.5f;
    // With w = 2, z = -2 becomes 0.5 * -2 + 0.5 * 2 = 0 and z = 2 becomes 2; the reversed scale
    // gives 2 and 0 instead.
    for (int column = 0; column < 4; ++column)
        m[4 * column + 2] = scale * m[4 * column + 2] + 0.5f * m[4 * column + 3];
}

const Matrix4x4f& GfxDevice::GetWorldViewMatrix()
{
    // View times world is computed on the first request after either matrix changed, then served
    // from the cache.
    if (m_State.worldViewDirty)
    {
        m_State.worldView = m_State.builtins.matrices[kShaderMatMatrixV];
        MultiplyMatrices4x4(m_State.worldView, m_State.world);
        m_State.worldViewDirty = false;
    }
    return m_State.worldView;
}

const Matrix4x4f& GfxDevice::GetWorldMatrix()
{
    return m_State.world;
}

const Matrix4x4f& GfxDevice::GetViewMatrix()
{
    return m_State.builtins.matrices[kShaderMatMatrixV];
}

const Matrix4x4f& GfxDevice::GetProjectionMatrix()
{
    return m_State.projection;
}

const Matrix4x4f& GfxDevice::GetDeviceProjectionMatrix()
{
    return m_State.builtins.matrices[kShaderMatGLStateMatrixProjection];
}

// Snapshots

void GfxDevice::SaveDeviceState(GfxDeviceState& outState)
{
    outState = m_State;
}

void GfxDevice::RestoreDeviceState(const GfxDeviceState& state)
{
    // Replaces the whole state, dirty flags included, so a cached world-view matrix returns
    // together with the flag that tells whether it is current.
    m_State = state;
}

void GfxDevice::CopyDeviceStateFrom(GfxDevice& other)
{
    GfxDeviceState state;
    other.SaveDeviceState(state);
    RestoreDeviceState(state);
}

// Frame statistics

void GfxDevice::ResetFrameStats()
{
    m_Stats.ResetFrame();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.BeginRenderTime();
}

double GfxDevice::EndFrameStats()
{
    m_Stats.EndRenderTime();
    return m_Stats.renderTime;
}

void GfxDevice::SaveFrameStats()
{
    // There is one saved set, so saves do not nest: a second save before RestoreFrameStats
    // overwrites the first.
    m_SavedStats.CopyCountersFrom(m_Stats);
    m_SavedStats.CopyClientCountersFrom(m_Stats);
}

void GfxDevice::RestoreFrameStats()
{
    m_Stats.CopyCountersFrom(m_SavedStats);
    m_Stats.CopyClientCountersFrom(m_SavedStats);
}
