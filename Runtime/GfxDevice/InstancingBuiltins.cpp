/*
 * Maps the engine-filled per-instance properties between shader name ids and fixed row numbers.
 * Names become ids on the first table access or at explicit initialisation, and searches then
 * compare ids only. A row's position is its built-in index, so a layout can store the row number
 * and get the plain name back from it.
 */
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include <mutex>
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"

namespace
{
struct BuiltinNames
{
    const char* name;
    const char* arrayName;
    uint8_t components;
    uint8_t groupSize;
    const char* declaredType;
};

// Row order matters: a group is its first row plus the rows right after it, so the 4 on row 7
// covers rows 7 to 10.
const BuiltinNames kNames[kInstancingBuiltinCount] = {
    {"vuruz_RenderingLayer", "vuruz_RenderingLayerArray", 1, 0, "float"},
    {"vuruz_LODFade", "vuruz_LODFadeArray", 2, 0, "float2"},
    {"vuruz_SpriteFlipArray", "vuruz_SpriteFlipArray", 2, 2, "float2"},
    {"vuruz_SpriteRendererColorArray", "vuruz_SpriteRendererColorArray", 4, 0, "float4"},
    {"vuruz_SHAr", "vuruz_SHArArray", 4, 3, "float4"},
    {"vuruz_SHAg", "vuruz_SHAgArray", 4, 0, "float4"},
    {"vuruz_SHAb", "vuruz_SHAbArray", 4, 0, "float4"},
    {"vuruz_SHBr", "vuruz_SHBrArray", 4, 4, "float4"},
    {"vuruz_SHBg", "vuruz_SHBgArray", 4, 0, "float4"},
    {"vuruz_SHBb", "vuruz_SHBbArray", 4, 0, "float4"},
    {"vuruz_SHC", "vuruz_SHCArray", 4, 0, "float4"},
    {"vuruz_ProbesOcclusion", "vuruz_ProbesOcclusionArray", 4, 0, "float4"},
    {"vuruz_LightmapST", "vuruz_LightmapSTArray", 4, 2, "float4"},
    {"vuruz_DynamicLightmapST", "vuruz_DynamicLightmapSTArray", 4, 0, "float4"},
    {"vuruz_ObjectToWorldArray", "vuruz_ObjectToWorldArray", 16, 2, "float4x4"},
    {"vuruz_WorldToObjectArray", "vuruz_WorldToObjectArray", 16, 0, "float4x4"},
};

InstancingBuiltin s_Builtins[kInstancingBuiltinCount];
std::once_flag s_Once;
std::mutex s_Mutex;

void Resolve()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    for (int i = 0; i < kInstancingBuiltinCount; ++i)
        s_Builtins[i] = InstancingBuiltin{ResolvePropertyName(kNames[i].name), ResolvePropertyName(kNames[i].arrayName),
                                          kNames[i].components, kNames[i].groupSize, kNames[i].declaredType};
}
} // namespace

void InitializeInstancingBuiltins()
{
    // The empty call uses up the once flag, so a later table access doesn't resolve again. The
    // names are then resolved on every call, even after an earlier access did so.
    std::call_once(s_Once, [] {});
    Resolve();
}

const InstancingBuiltin* GetInstancingBuiltins()
{
    std::call_once(s_Once, Resolve);
    return s_Builtins;
}

uint8_t FindInstancingBuiltin(int32_t arrayNameID)
{
    // Rejected before the search, so a row whose own id is -1 can't match.
    if (arrayNameID == -1)
        return kInstancingNotBuiltin;
    const InstancingBuiltin* builtins = GetInstancingBuiltins();
    for (int i = 0; i < kInstancingBuiltinCount; ++i)
        if (builtins[i].arrayName == arrayNameID)
            return static_cast<uint8_t>(i);
    return kInstancingNotBuiltin;
}
