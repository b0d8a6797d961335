#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Material.h"

struct Typeset_TYP_ColorGradient;
struct Typeset_TYP_FontAsset;
struct Typeset_TYP_SpriteAsset;

// Typeset.MaterialReferenceManager: the registry through which rich-text tags find fonts, sprite
// assets, materials and gradient presets by name hash. One instance, made on first use; main thread
// only. Materials go in with a plain add: a hash already present raises the duplicate-key error,
// after the asset itself was registered.
struct Typeset_MaterialReferenceManager
{
    ScriptingObject header;
    ManagedDictionary<int32_t, VuruzEngine_Material*>* m_FontMaterialReferenceLookup;
    ManagedDictionary<int32_t, Typeset_TYP_FontAsset*>* m_FontAssetReferenceLookup;
    ManagedDictionary<int32_t, Typeset_TYP_SpriteAsset*>* m_SpriteAssetReferenceLookup;
    ManagedDictionary<int32_t, Typeset_TYP_ColorGradient*>* m_ColorGradientReferenceLookup;
};
struct Typeset_MaterialReferenceManager_StaticFields
{
    Typeset_MaterialReferenceManager* s_Instance;
};
VO2ROD_DECLARE_CLASS(Typeset_MaterialReferenceManager);

Typeset_MaterialReferenceManager* MaterialReferenceManager_get_instance();
void MaterialReferenceManager_AddFontAsset(Typeset_TYP_FontAsset* fontAsset);
void MaterialReferenceManager_AddSpriteAsset(Typeset_TYP_SpriteAsset* spriteAsset);
// Gives the asset the hash when it had none.
void MaterialReferenceManager_AddSpriteAsset(int32_t hashCode, Typeset_TYP_SpriteAsset* spriteAsset);
void MaterialReferenceManager_AddFontMaterial(int32_t hashCode, VuruzEngine_Material* material);
void MaterialReferenceManager_AddColorGradientPreset(int32_t hashCode, Typeset_TYP_ColorGradient* gradient);
bool MaterialReferenceManager_Contains(Typeset_TYP_FontAsset* fontAsset);
bool MaterialReferenceManager_Contains(Typeset_TYP_SpriteAsset* spriteAsset);
bool MaterialReferenceManager_TryGetFontAsset(int32_t hashCode, Typeset_TYP_FontAsset** fontAsset);
bool MaterialReferenceManager_TryGetSpriteAsset(int32_t hashCode, Typeset_TYP_SpriteAsset** spriteAsset);
bool MaterialReferenceManager_TryGetColorGradientPreset(int32_t hashCode, Typeset_TYP_ColorGradient** gradient);
bool MaterialReferenceManager_TryGetMaterial(int32_t hashCode, VuruzEngine_Material** material);
// Drops the instance; the next use makes an empty one.
void MaterialReferenceManager_ResetForTests();
