#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Material.h"

struct Typeset_TYP_FontAsset;
struct Typeset_TYP_SpriteAsset;

// Typeset.MaterialReference: one material of a text and the asset drawn with it. A text keeps a
// table of them with a look-up from material instance id to slot; the slot is the sub-mesh index.
struct Typeset_MaterialReference
{
    int32_t index;
    Typeset_TYP_FontAsset* fontAsset;
    Typeset_TYP_SpriteAsset* spriteAsset;
    VuruzEngine_Material* material;
    bool isDefaultMaterial;
    bool isFallbackMaterial;
    VuruzEngine_Material* fallbackMaterial;
    float padding;
    int32_t referenceCount; // quads drawn with the material, counted by the array-sizing pass
};
VO2ROD_DECLARE_CLASS(Typeset_MaterialReference);
VO2ROD_MANAGED_TYPE(Typeset_MaterialReference, "Typeset.MaterialReference", Typeset_MaterialReference);

// Tables start at this many slots and grow by as many.
constexpr int32_t kMaterialReferenceTableStep = 32;

// The font asset must have a material.
void MaterialReference_ctor(Typeset_MaterialReference* self, int32_t index, Typeset_TYP_FontAsset* fontAsset,
                            Typeset_TYP_SpriteAsset* spriteAsset, VuruzEngine_Material* material, float padding);
// Slots from 0 up to the first without a font asset.
bool MaterialReference_Contains(ScriptingArray* materialReferences, Typeset_TYP_FontAsset* fontAsset);
// The material's slot, a new one (the next after the ones in use) when it is not in the look-up. A
// full table grows by 32 slots in place of writing past its end. The fallback fields and the padding
// of a reused entry stay as they were.
int32_t MaterialReference_AddMaterialReference(VuruzEngine_Material* material, Typeset_TYP_FontAsset* fontAsset,
                                               ScriptingArray** materialReferences,
                                               ManagedDictionary<int32_t, int32_t>* materialReferenceIndexLookup);
// As above for a sprite asset's material; the new entry takes the font asset of slot 0.
int32_t MaterialReference_AddMaterialReference(VuruzEngine_Material* material, Typeset_TYP_SpriteAsset* spriteAsset,
                                               ScriptingArray** materialReferences,
                                               ManagedDictionary<int32_t, int32_t>* materialReferenceIndexLookup);
