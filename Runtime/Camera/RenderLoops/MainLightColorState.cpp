/*
 * Remembers the last main light colour and multiplier and passes them to the batcher when they
 * change. The inline Set drops repeats and hands everything else to SetChanged, while Reapply
 * writes the remembered pair again once a pass has been applied.
 */
#include "Runtime/Camera/RenderLoops/MainLightColorState.h"
#include <cmath>
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"

// m_Fresh starts true so that the first Set gets through even when it asks for the zero colour and
// multiplier 1 stored here.
MainLightColorState::MainLightColorState(DrawBatcher& batcher)
    : m_Batcher(batcher), m_Color(0.0f, 0.0f, 0.0f, 0.0f), m_Multiplier(1.0f), m_Fresh(true)
{
}

void MainLightColorState::SetChanged(const Vector4f* color, float multiplier)
{
    const Vector4f newColor = color != nullptr ? *color : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_Batcher.HasPerInstanceSH())
    {
        m_Color = newColor;
        m_Multiplier = multiplier;
        DeviceBuiltinValues& builtins = m_Batcher.GetBuiltins();
        builtins.vectors[kShaderVecSHC].w = multiplier;
        builtins.dirty = true;
        m_Fresh = false;
        return;
    }
    // A different light is a change too, whatever its multiplier.
    if (!m_Fresh && newColor == m_Color && std::fabs(multiplier - m_Multiplier) <= kMultiplierThreshold)
        return;
    m_Color = newColor;
    m_Multiplier = multiplier;
    m_Fresh = false;
    // Draws already collected belong to the old colour, so they go out before the new one is
    // written.
    m_Batcher.Flush();
    WriteScaled();
}

void MainLightColorState::Reapply()
{
    if (m_Fresh)
        return;
    if (m_Batcher.HasPerInstanceSH())
    {
        DeviceBuiltinValues& builtins = m_Batcher.GetBuiltins();
        m_Batcher.WriteVector(kShaderVecMainLightColor, m_Color);
        builtins.vectors[kShaderVecSHC].w = m_Multiplier;
        builtins.dirty = true;
        return;
    }
    WriteScaled();
}

void MainLightColorState::WriteScaled()
{
    m_Batcher.WriteVector(kShaderVecMainLightColor, Vector4f(m_Color.x * m_Multiplier, m_Color.y * m_Multiplier,
                                                             m_Color.z * m_Multiplier, m_Color.w * m_Multiplier));
}
