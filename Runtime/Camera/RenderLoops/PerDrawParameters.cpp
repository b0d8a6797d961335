/*
 * Fills the shader values that change from draw to draw: LOD fade, transform sign, ambient probe
 * and light-probe volume. They travel by two routes. Some functions write straight into
 * DeviceBuiltinValues and raise its dirty flag; others go through a DrawBatcher, and flush it
 * first because the draws it holds were queued under the old values. LODFadeState remembers the
 * last fade written, so that nearby fades can share a batch, and it needs ResetLODFade before its
 * first real use.
 */
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// Keeps step comparisons within one sign: 0.05 and 0 both fall in step 0, yet their classes are 1
// and 0, so SetLODFadeChanged still writes the change.
int32_t SignClass(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

int32_t FadeStep(float fade)
{
    return static_cast<int32_t>(std::floor(fade * 16.0f));
}
} // namespace

// The sign is dropped before rounding down: 0.3 gives floor(4.8) = 4 and so 0.25, as does -0.3,
// while 1.0 gives 16, is capped at 15 and becomes 0.9375.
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
    // A negative fade stores its magnitude above but leaves the keyword off: -0.5 writes x = 0.5
    // and disables cross-fading.
    SetLODCrossFadeKeyword(context, fade > 0.0f);
}

void SetWorldTransformSign(DeviceBuiltinValues& builtins, bool oddNegativeScale)
{
    builtins.vectors[kShaderVecWorldTransformParams].w = oddNegativeScale ? -1.0f : 1.0f;
    builtins.dirty = true;
}

// The constants are copied even when enable is false, so the pointer must hold
// kShaderConstantCount vectors in either case.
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

void LODFadeState::ResetLODFade(DrawBatcher& batcher)
{
    // Only the address is kept, so the batcher must outlive this state or be replaced through
    // another reset.
    m_Batcher = &batcher;
    m_Merging = !batcher.IsSingleDraw();
    // Has to agree with the zero vector written below, because SetLODFade skips draws without a
    // fade on the strength of it.
    m_Previous = 0.0f;
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    builtins.vectors[kShaderVecLODFade] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    builtins.dirty = true;
}

void LODFadeState::SetLODFadeChanged(float fade)
{
    if (m_Batcher == nullptr)
        return;
    // With single draws there is no batch to keep together, so the value is written every time,
    // with no comparison and no flush.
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
        // Positive fades may share a batch within a step: 0.30 and 0.31 both give step 4, but 0.32
        // gives 5 and is written. Negative fades get no such slack; a difference above 1e-6
        // already ends the batch.
        const bool same = negative ? std::fabs(m_Previous - fade) <= 1e-6f
                                   : (fade == 0.0f || FadeStep(m_Previous) == FadeStep(fade));
        if (same)
            return;
    }
    // The queued draws belong to the old fade and must go out before it is overwritten. m_Previous
    // moves only together with a write, so a slow drift is measured against the value in use and
    // cannot build up unnoticed.
    m_Batcher->Flush();
    m_Batcher->WriteVector(kShaderVecLODFade, MakeLODFadeVector(fade));
    m_Previous = fade;
}

ProbeVolumeDrawData MakeDefaultProbeVolumeData()
{
    ProbeVolumeDrawData data;
    data.center = Vector3f(0.0f, 0.0f, 0.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    data.extents = Vector3f(infinity, infinity, infinity);
    data.worldToObject.SetIdentity();
    data.resolution = 1.0f;
    data.localSpace = true;
    const uint32_t texture = GetDefaultTextureIDForDimension(kTexDim3D).m_ID;
    data.shTextures[0] = texture;
    data.shTextures[1] = texture;
    return data;
}

void ResetProbeVolumeParameters(ProbeVolumeState& state, DeviceBuiltinValues& builtins)
{
    const ProbeVolumeDrawData data = MakeDefaultProbeVolumeData();
    // Infinite extents put the minimum at -infinity on each axis; the inverse size is therefore
    // set to 1 directly and not derived from them.
    const Vector3f min = data.center - data.extents;
    builtins.vectors[kShaderVecProbeVolumeMin] = Vector4f(min.x, min.y, min.z, 0.0f);
    builtins.vectors[kShaderVecProbeVolumeSizeInv] = Vector4f(1.0f, 1.0f, 1.0f, 0.0f);
    builtins.matrices[kShaderMatProbeVolumeWorldToObject] = data.worldToObject;
    builtins.vectors[kShaderVecProbeVolumeParams] =
        Vector4f(0.0f, data.localSpace ? 1.0f : 0.0f, data.resolution, 0.0f);
    ShaderTextureValue& texture = builtins.textures[kShaderTexProbeVolumeSH];
    texture.textureID = data.shTextures[0];
    texture.dimension = kTexDim3D;
    builtins.dirty = true;
    state.currentVolume = -1;
}

void SetProbeVolumeParameters(DrawBatcher& batcher, const ProbeVolumeDrawData& volume, int32_t lightingMode,
                              bool useVolume)
{
    batcher.Flush();
    const Vector3f min = volume.center - volume.extents;
    batcher.WriteVector(kShaderVecProbeVolumeMin, Vector4f(min.x, min.y, min.z, 0.0f));
    // The inverse size is 1 / (2 * extents). With center.x = 10 and extents.x = 2 the minimum is 8
    // and the scale 0.25, so x = 8 maps to 0 and x = 12 to 1.
    Vector4f sizeInv(1.0f, 1.0f, 1.0f, 0.0f);
    // A flat volume would divide by zero; it keeps the unit scale.
    if (useVolume && SqrMagnitude(volume.extents) > 1e-10f)
        sizeInv = Vector4f(0.5f / volume.extents.x, 0.5f / volume.extents.y, 0.5f / volume.extents.z, 0.0f);
    batcher.WriteVector(kShaderVecProbeVolumeSizeInv, sizeInv);
    batcher.WriteMatrix(kShaderMatProbeVolumeWorldToObject, volume.worldToObject);
    batcher.WriteVector(kShaderVecProbeVolumeParams,
                        Vector4f(useVolume ? 1.0f : 0.0f, volume.localSpace ? 1.0f : 0.0f, volume.resolution, 0.0f));
    const uint32_t texture = volume.shTextures[lightingMode == 3 ? 1 : 0];
    // The same texture goes to the device values and to the batcher's sheet; a change to one has
    // to be made to the other.
    ShaderTextureValue& value = batcher.GetBuiltins().textures[kShaderTexProbeVolumeSH];
    value.textureID = texture;
    value.dimension = kTexDim3D;
    batcher.GetSheet().SetTextureID(FastPropertyName(BuiltinShaderNames::GetTextureName(kShaderTexProbeVolumeSH)),
                                    texture, kTexDim3D, 0);
}
