#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
int32_t SignClass(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

int32_t FadeStep(float fade)
{
    return static_cast<int32_t>(std::floor(fade * 16.0f));
}
} // namespace

float QuantizeLODFade(float fade)
{
    const float steps = std::min(std::floor(std::fabs(fade) * 16.0f), 15.0f);
    return steps * 0.0625f;
}

Vector4f MakeLODFadeVector(float fade)
{
    return Vector4f(std::fabs(fade), QuantizeLODFade(fade), 0.0f, 0.0f);
}

void SetLODCrossFadeKeyword(ShaderPassContext& context, bool on)
{
    if (on)
        context.keywords.Enable(kKeywordLODFadeCrossfade);
    else
        context.keywords.Disable(kKeywordLODFadeCrossfade);
}

void SetLODFadeAndKeyword(DeviceBuiltinValues& builtins, ShaderPassContext& context, float fade)
{
    Vector4f& value = builtins.vectors[kShaderVecLODFade];
    value.x = std::fabs(fade);
    value.y = QuantizeLODFade(fade);
    value.z = 0.0f;
    builtins.dirty = true;
    SetLODCrossFadeKeyword(context, fade > 0.0f);
}

void SetWorldTransformSign(DeviceBuiltinValues& builtins, bool oddNegativeScale)
{
    builtins.vectors[kShaderVecWorldTransformParams].w = oddNegativeScale ? -1.0f : 1.0f;
    builtins.dirty = true;
}

void SetAmbientProbeConstants(DeviceBuiltinValues& builtins, ShaderPassContext& context, const Vector4f* constants,
                              bool enable)
{
    if (enable)
        context.keywords.Enable(kKeywordLightProbeSH);
    else
        context.keywords.Disable(kKeywordLightProbeSH);
    for (int32_t i = 0; i < SphericalHarmonicsL2::kShaderConstantCount; ++i)
        builtins.vectors[kShaderVecSHAr + i] = constants[i];
    builtins.dirty = true;
}

void LODFadeState::Reset(DrawBatcher& batcher)
{
    m_Batcher = &batcher;
    m_Previous = 0.0f;
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    builtins.vectors[kShaderVecLODFade] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    builtins.dirty = true;
}

void LODFadeState::Set(float fade)
{
    if (m_Batcher == nullptr)
        return;
    if (m_Batcher->IsSingleDraw())
    {
        DeviceBuiltinValues& builtins = m_Batcher->GetBuiltins();
        builtins.vectors[kShaderVecLODFade] = MakeLODFadeVector(fade);
        builtins.dirty = true;
        m_Previous = fade;
        return;
    }
    if (SignClass(m_Previous) == SignClass(fade))
    {
        const bool negative = fade < 0.0f;
        const bool same = negative ? std::fabs(m_Previous - fade) <= 1e-6f
                                   : (fade == 0.0f || FadeStep(m_Previous) == FadeStep(fade));
        if (same)
            return;
    }
    m_Batcher->Flush();
    m_Batcher->WriteVector(kShaderVecLODFade, MakeLODFadeVector(fade));
    m_Previous = fade;
}
