/*
 * Gives each distinct material one slot in a growable table of value-type entries, using a
 * dictionary from material instance id to slot index. Both add overloads look the material up
 * first and, on a miss, take the next index from NewSlot, then fill in the entry. The dictionary's
 * count serves as the number of slots in use, so table and dictionary must be passed, filled and
 * reset as a pair. The end of the code registers the struct and its methods with the managed
 * runtime.
 */
#include "Typeset/MaterialReference.h"
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/FontAsset.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
VuruzEngine_Object* AsObject(void* object)
{
    return reinterpret_cast<VuruzEngine_Object*>(object);
}

// The font asset's own material; none raises NullReferenceException.
int32_t FontMaterialId(Typeset_TYP_FontAsset* fontAsset)
{
    // Plain pointer tests, unlike the engine equality used in Contains.
    if (fontAsset == nullptr || fontAsset->base.material == nullptr)
        vo2rod_collections::RaiseNullReference();
    return EngineObject_GetInstanceID(AsObject(fontAsset->base.material));
}

// The slot of a material not yet in the table, which grows when it is full.
Typeset_MaterialReference* NewSlot(VuruzEngine_Material* material, ScriptingArray** materialReferences,
                                   ManagedDictionary<int32_t, int32_t>* lookup, int32_t* index)
{
    *index = Dictionary_get_Count(lookup);
    if (*materialReferences == nullptr)
        vo2rod_collections::RaiseNullReference();
    const int32_t length = scripting_array_length32(*materialReferences);
    // The next index equals the entry count, so one step is enough while the two stay in sync:
    // with length 16 and 16 entries, index 16 doesn't fit and the table grows to 16 plus the step.
    // Resizing comes before the insert and before the element address is taken, because it can
    // replace the array behind the caller's pointer.
    if (*index >= length)
        ArrayResize(materialReferences, VO2ROD_CLASS(Typeset_MaterialReference), length + kMaterialReferenceTableStep);
    Dictionary_Add(lookup, EngineObject_GetInstanceID(AsObject(material)), *index);
    return &vo2rod_collections::Elements<Typeset_MaterialReference>(*materialReferences)[*index];
}
} // namespace

void MaterialReference_ctor(Typeset_MaterialReference* self, int32_t index, Typeset_TYP_FontAsset* fontAsset,
                            Typeset_TYP_SpriteAsset* spriteAsset, VuruzEngine_Material* material, float padding)
{
    self->index = index;
    self->fontAsset = fontAsset;
    self->spriteAsset = spriteAsset;
    self->material = material;
    // Compared by instance id. This needs a font asset that has a material, even for an entry that
    // carries a sprite asset.
    self->isDefaultMaterial = EngineObject_GetInstanceID(AsObject(material)) == FontMaterialId(fontAsset);
    self->isFallbackMaterial = false;
    self->fallbackMaterial = nullptr;
    self->padding = padding;
    self->referenceCount = 0;
}

bool MaterialReference_Contains(ScriptingArray* materialReferences, Typeset_TYP_FontAsset* fontAsset)
{
    const int32_t wanted = EngineObject_GetInstanceID(AsObject(fontAsset));
    const int32_t length = scripting_array_length32(materialReferences);
    const Typeset_MaterialReference* slots = vo2rod_collections::Elements<Typeset_MaterialReference>(materialReferences);
    for (int32_t i = 0; i < length; ++i)
    {
        // The first empty slot ends the search, so entries must be packed from the front: in A, B,
        // null, C a search for C returns false.
        if (EngineObject_op_Equality(AsObject(slots[i].fontAsset), nullptr))
            return false;
        if (EngineObject_GetInstanceID(AsObject(slots[i].fontAsset)) == wanted)
            return true;
    }
    return false;
}

int32_t MaterialReference_AddMaterialReference(VuruzEngine_Material* material, Typeset_TYP_FontAsset* fontAsset,
                                               ScriptingArray** materialReferences,
                                               ManagedDictionary<int32_t, int32_t>* materialReferenceIndexLookup)
{
    const int32_t materialId = EngineObject_GetInstanceID(AsObject(material));
    int32_t index = 0;
    // The material alone is the key. A material already present returns its existing index, with
    // its slot and reference count untouched, even if another font asset is passed.
    if (Dictionary_TryGetValue(materialReferenceIndexLookup, materialId, &index))
        return index;
    Typeset_MaterialReference* slot = NewSlot(material, materialReferences, materialReferenceIndexLookup, &index);
    slot->index = index;
    slot->fontAsset = fontAsset;
    slot->spriteAsset = nullptr;
    slot->material = material;
    slot->isDefaultMaterial = materialId == FontMaterialId(fontAsset);
    // New entries start unused; adding a material doesn't count as a reference. The fallback
    // fields and padding aren't written here and keep what the slot held.
    slot->referenceCount = 0;
    return index;
}

int32_t MaterialReference_AddMaterialReference(VuruzEngine_Material* material, Typeset_TYP_SpriteAsset* spriteAsset,
                                               ScriptingArray** materialReferences,
                                               ManagedDictionary<int32_t, int32_t>* materialReferenceIndexLookup)
{
    int32_t index = 0;
    if (Dictionary_TryGetValue(materialReferenceIndexLookup, EngineObject_GetInstanceID(AsObject(material)), &index))
        return index;
    Typeset_MaterialReference* slot = NewSlot(material, materialReferences, materialReferenceIndexLookup, &index);
    slot->index = index;
    // A sprite entry borrows the font asset of slot 0, so a font material should be added first.
    // The array is read again through the pointer because NewSlot may have replaced it.
    slot->fontAsset = vo2rod_collections::Elements<Typeset_MaterialReference>(*materialReferences)[0].fontAsset;
    slot->spriteAsset = spriteAsset;
    slot->material = material;
    // Set without a comparison, unlike the font overload.
    slot->isDefaultMaterial = true;
    slot->referenceCount = 0;
    return index;
}

namespace
{
// The overloads under names of their own.
int32_t AddFontMaterial(VuruzEngine_Material* material, Typeset_TYP_FontAsset* fontAsset, ScriptingArray** references,
                        ManagedDictionary<int32_t, int32_t>* lookup)
{
    // The type of the second argument selects the overload.
    return MaterialReference_AddMaterialReference(material, fontAsset, references, lookup);
}
int32_t AddSpriteMaterial(VuruzEngine_Material* material, Typeset_TYP_SpriteAsset* spriteAsset,
                          ScriptingArray** references, ManagedDictionary<int32_t, int32_t>* lookup)
{
    return MaterialReference_AddMaterialReference(material, spriteAsset, references, lookup);
}
} // namespace

#define VUZ_INDEX_LOOKUP "System.Collections.Generic.Dictionary`2<System.Int32,System.Int32>"

VO2ROD_VALUETYPE_BEGIN(Typeset_MaterialReference, VUZ_TYPESET_IMAGE, "Typeset", "MaterialReference", kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(index, "System.Int32", field);
    VO2ROD_FIELD(fontAsset, "Typeset.TYP_FontAsset", field);
    VO2ROD_FIELD(spriteAsset, "Typeset.TYP_SpriteAsset", field);
    VO2ROD_FIELD(material, "VuruzEngine.Material", field);
    VO2ROD_FIELD(isDefaultMaterial, "System.Boolean", field);
    VO2ROD_FIELD(isFallbackMaterial, "System.Boolean", field);
    VO2ROD_FIELD(fallbackMaterial, "VuruzEngine.Material", field);
    VO2ROD_FIELD(padding, "System.Single", field);
    VO2ROD_FIELD(referenceCount, "System.Int32", field);
    VO2ROD_METHOD(".ctor", MaterialReference_ctor, "System.Void",
                  "System.Int32,Typeset.TYP_FontAsset,Typeset.TYP_SpriteAsset,VuruzEngine.Material,System.Single",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    const uint32_t method = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Contains", MaterialReference_Contains, "System.Boolean",
                  "Typeset.MaterialReference[],Typeset.TYP_FontAsset", method);
    // The ampersand marks the array as passed by reference, matching the double pointer, so the
    // caller receives the grown table. This entry and the next share a managed name and differ
    // only in the second parameter type.
    VO2ROD_METHOD("AddMaterialReference", AddFontMaterial, "System.Int32",
                  "VuruzEngine.Material,Typeset.TYP_FontAsset,Typeset.MaterialReference[]&," VUZ_INDEX_LOOKUP, method);
    VO2ROD_METHOD("AddMaterialReference", AddSpriteMaterial, "System.Int32",
                  "VuruzEngine.Material,Typeset.TYP_SpriteAsset,Typeset.MaterialReference[]&," VUZ_INDEX_LOOKUP, method);
VO2ROD_CLASS_END()
#undef VUZ_INDEX_LOOKUP
