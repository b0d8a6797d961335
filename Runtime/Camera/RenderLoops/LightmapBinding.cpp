/*
 * Chooses the lightmap, shadow-mask and mixed-lighting state for a draw and writes it as builtin
 * textures, vectors and shader keywords. The light's baking output decides its occlusion channel
 * and shadowmask variant, while the renderer's lightmap indices pick the entries in the shared
 * texture tables. For a forward light the occlusion setup runs first, then the shadow-mask
 * binding, and the proxy-volume step last, since each may override the shadowmask keyword set
 * before it. Decode values and the choice of a replacement subshader are handled separately.
 */
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include <algorithm>
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const int32_t kTextureDimension2D = 2;
uint32_t s_ShadowMaskFallbackTextureID = 0;

void SetKeyword(ShaderPassContext& context, int keyword, bool on)
{
    if (on)
        context.keywords.Enable(keyword);
    else
        context.keywords.Disable(keyword);
}

LightmapTextureEntry EntryAt(const std::vector<LightmapTextureEntry>& table, uint32_t index)
{
    // Indices past the table read an empty entry.
    if (index < table.size())
        return table[index];
    return LightmapTextureEntry{0, 0, 0};
}

// Setting dirty belongs to every write to the block, marking that its contents changed.
void WriteTexture(DeviceBuiltinValues& builtins, BuiltinShaderTexture slot, uint32_t textureID)
{
    builtins.textures[slot].textureID = textureID;
    builtins.textures[slot].dimension = kTextureDimension2D;
    builtins.dirty = true;
}

bool IsAreaLight(int32_t type)
{
    return type == kLightRectangle || type == kLightDisc;
}
} // namespace

void SetShadowMaskFallbackTextureID(uint32_t textureID)
{
    // Kept for the whole process and used by every later BindShadowMask; the id is 0 until one is
    // installed.
    s_ShadowMaskFallbackTextureID = textureID;
}

LightmapBakeResult GetLightmapBakeType(const SharedLightState& light)
{
    LightmapBakeResult result;
    // The baked type counts only when the light was really baked: a light set to mixed with
    // isBaked false reports realtime.
    result.bakeType = light.m_BakingOutput.isBaked ? light.m_BakingOutput.lightmapBakeType : kLightmapBakeRealtime;
    // Comes after the isBaked test so that it overrides it: an unbaked rectangle or disc light
    // still reports baked.
    if (IsAreaLight(light.m_Type))
        result.bakeType = kLightmapBakeBaked;
    result.mixedLightingMode = light.m_BakingOutput.mixedLightingMode;
    return result;
}

bool IsShadowmaskLight(const SharedLightState& light)
{
    // All four conditions must hold: mixed, baked, not an area light, and shadowmask mode. A mixed
    // subtractive light fails here and is handled by the mixing rule in SetupLightOcclusion.
    return light.m_BakingOutput.lightmapBakeType == kLightmapBakeMixed && light.m_BakingOutput.isBaked &&
           !IsAreaLight(light.m_Type) && light.m_BakingOutput.mixedLightingMode == kMixedLightingShadowmask;
}

void SetupLightOcclusion(DeviceBuiltinValues& builtins, bool plainShadowmaskMode, const SharedLightState& light,
                         ShaderPassContext& context)
{
    // The selector picks one channel of the occlusion mask. Channel 2 gives (0, 0, 1, 0); a
    // channel outside 0 to 3, such as -1, keeps the default (1, 0, 0, 0).
    Vector4f selector(1.0f, 0.0f, 0.0f, 0.0f);
    const int32_t channel = light.m_BakingOutput.occlusionMaskChannel;
    if (channel >= 0 && channel < 4)
    {
        selector = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        selector[channel] = 1.0f;
    }
    builtins.vectors[kShaderVecOcclusionMaskSelector] = selector;
    builtins.dirty = true;
    // For a shadowmask light the mixing keyword tells the two shadowmask modes apart, so it
    // follows the caller's flag and not the bake type.
    if (IsShadowmaskLight(light))
    {
        SetKeyword(context, kKeywordShadowsShadowmask, true);
        SetKeyword(context, kKeywordLightmapShadowMixing, plainShadowmaskMode);
        return;
    }
    // Both keywords are written on every path, so nothing remains from the light set up before.
    SetKeyword(context, kKeywordShadowsShadowmask, false);
    const LightmapBakeResult bake = GetLightmapBakeType(light);
    // Mixing is on for area lights, baked lights and mixed subtractive ones; a realtime light, or
    // a mixed light in another mode, turns it off.
    const bool mixing = IsAreaLight(light.m_Type) || bake.bakeType == kLightmapBakeBaked ||
                        (bake.bakeType == kLightmapBakeMixed && bake.mixedLightingMode == kMixedLightingSubtractive);
    SetKeyword(context, kKeywordLightmapShadowMixing, mixing);
}

void BindShadowMask(DeviceBuiltinValues& builtins, bool enabled, const LightmapSharedData& data,
                    RendererLightmapIndices indices, ShaderPassContext& context, bool setKeyword)
{
    const LightmapTextureEntry entry = EntryAt(data.bakedTextures, indices.baked);
    // The slot is always written, so a renderer without a mask gets the fallback and not the
    // previous renderer's mask. An entry whose shadowMask is 0 falls back too.
    const uint32_t texture = enabled && entry.shadowMask != 0 ? entry.shadowMask : s_ShadowMaskFallbackTextureID;
    WriteTexture(builtins, kShaderTexShadowMask, texture);
    // Follows enabled, not the texture chosen: an enabled draw that fell back to the default
    // texture still uses the shadowmask variant.
    if (setKeyword)
        SetKeyword(context, kKeywordShadowsShadowmask, enabled);
}

void SetupForwardLightShadowMask(DeviceBuiltinValues& builtins, bool plainShadowmaskMode,
                                 const SharedLightState& light, const LightmapSharedData& data,
                                 RendererLightmapIndices indices, ShaderPassContext& context)
{
    // The order matters: this sets the shadowmask keyword from the light alone, and BindShadowMask
    // then clears it when the renderer's baked index is 65535.
    SetupLightOcclusion(builtins, plainShadowmaskMode, light, context);
    BindShadowMask(builtins, IsShadowmaskLight(light) && indices.baked != kLightmapIndexNone, data, indices, context,
                   true);
}

void SetupProxyVolumeOcclusion(const SharedLightState& light, ShaderPassContext& context)
{
    // Only ever turns the keyword on; for other lights the state left by the earlier setup stands.
    if (IsShadowmaskLight(light))
        SetKeyword(context, kKeywordShadowsShadowmask, true);
}

void BindLightmaps(DeviceBuiltinValues& builtins, const LightmapSharedData& data, RendererLightmapIndices indices,
                   ShaderPassContext& context, bool keywordsOnly)
{
    // Indices below 65534 are lightmaps, so 65533 is the highest usable one and both reserved
    // values fail this single test.
    const bool baked = indices.baked < kNoLightmapIndex;
    const bool realtime = indices.realtime < kNoLightmapIndex;
    // One keyword serves baked and realtime maps alike, so either is enough, but only in lightmaps
    // mode 1.
    SetKeyword(context, kKeywordDirLightmapCombined, (baked || realtime) && data.m_LightmapsMode == 1);
    SetKeyword(context, kKeywordLightmapOn, baked);
    // With keywordsOnly the variant is chosen but the texture slots keep what they held, so the
    // caller must not rely on them being updated.
    if (baked && !keywordsOnly)
    {
        const LightmapTextureEntry entry = EntryAt(data.bakedTextures, indices.baked);
        WriteTexture(builtins, kShaderTexLightmap, entry.color);
        WriteTexture(builtins, kShaderTexLightmapInd, entry.directional);
    }
    SetKeyword(context, kKeywordDynamicLightmapOn, realtime);
    if (realtime && !keywordsOnly)
    {
        const LightmapTextureEntry entry = EntryAt(data.realtimeTextures, indices.realtime);
        WriteTexture(builtins, kShaderTexDynamicLightmap, entry.color);
        // In mode 0 the directionality slot is left as it was.
        if (data.m_LightmapsMode != 0)
            WriteTexture(builtins, kShaderTexDynamicDirectionality, entry.directional);
    }
}

void SetLightmapDecodeValues(const Vector4f& baked, const Vector4f& realtime, ShaderPassContext& context)
{
    // The names are built once, on the first call, and reused by later ones.
    static const FastPropertyName s_Baked("vuruz_Lightmap_HDR");
    static const FastPropertyName s_Realtime("vuruz_DynamicLightmap_HDR");
    context.GetProperties().SetVector(s_Baked, baked, 0);
    context.GetProperties().SetVector(s_Realtime, realtime, 0);
}

void GetSceneLightmapDecodeValues(Vector4f& baked, Vector4f& realtime)
{
    // Set before the lookup, so both outputs are valid even when there are no lightmap settings.
    baked = realtime = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    if (const LightmapSettings* lightmaps = GetLightmapSettingsPtr())
    {
        baked = lightmaps->GetLightmapsHDRDecodeValues();
        realtime = lightmaps->GetDynamicLightmapsHDRDecodeValues();
    }
}

int32_t GetReplacementSubShaderIndex(Shader* objectShader, const ReplacementShader& replacement,
                                     const SharedMaterialData::TagMap& tagOverrides)
{
    if (replacement.shader == nullptr)
        return objectShader != nullptr ? objectShader->GetActiveSubShaderIndex() : -1;
    if (replacement.tag < 1)
        return 0;
    int32_t value = 0;
    // The binary search needs tagOverrides sorted by tag id. For tag 7 in {(3, 9), (7, 12)} it
    // stops at the second pair and yields 12; for tag 5 it stops there too, and the equality test
    // below rejects it.
    SharedMaterialData::TagMap::const_iterator found = std::lower_bound(
        tagOverrides.begin(), tagOverrides.end(), replacement.tag,
        [](const std::pair<ShaderTagID, ShaderTagID>& entry, int32_t tag) { return entry.first < tag; });
    if (found != tagOverrides.end() && found->first == replacement.tag)
        value = found->second;
    // An override value below 1 counts as none, so the object's own shader is asked next.
    if (value < 1 && objectShader != nullptr && objectShader->GetShaderFormShader() != nullptr)
        value = objectShader->GetShaderFormShader()->GetTagValue(replacement.tag, true);
    // Neither source gave a value, so there is nothing to match and the object is left out.
    if (value < 1)
        return -1;
    return replacement.shader->FindSubShaderWithTagValue(replacement.tag, value);
}
