/*
 * Keeps four dictionaries keyed by int32 hash, for fonts, sprite assets, materials and colour
 * gradients, on one lazily made instance. Each public operation fetches that instance first, so no
 * set-up call is needed before an add or a look-up. Adding a font or sprite asset also files its
 * material in the material dictionary, which AddFontMaterial fills too, so material hashes have to
 * be unique across all three routes. The look-ups set their output to null and report by their
 * return value whether the hash was found. The class definition at the end exposes the same
 * functions to the managed side by name and parameter types.
 */
#include "Typeset/MaterialReferenceManager.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/ColorGradient.h"
#include "Typeset/FontAsset.h"
#include "Typeset/SpriteAsset.h"
#include "Typeset/TypesetImage.h"

// Materials as a dictionary value; no engine header names the type for generic arguments yet.
VO2ROD_MANAGED_TYPE(VuruzEngine_Material*, "VuruzEngine.Material", VuruzEngine_Material);

namespace
{
typedef Typeset_MaterialReferenceManager Manager;

Manager* Instance()
{
    return MaterialReferenceManager_get_instance();
}

// Serves both get_instance and the managed ".ctor". The other functions use the four dictionaries
// without a null check, so a new look-up field has to be created here as well.
void Ctor(Manager* self)
{
    self->m_FontMaterialReferenceLookup = Dictionary_New<int32_t, VuruzEngine_Material*>();
    self->m_FontAssetReferenceLookup = Dictionary_New<int32_t, Typeset_TYP_FontAsset*>();
    self->m_SpriteAssetReferenceLookup = Dictionary_New<int32_t, Typeset_TYP_SpriteAsset*>();
    self->m_ColorGradientReferenceLookup = Dictionary_New<int32_t, Typeset_TYP_ColorGradient*>();
}

// Shared by the four TryGet functions. The output is set to null before the search, so a caller
// that ignores the return value reads null on a miss and not what its variable held before.
template <typename V>
bool TryGet(ManagedDictionary<int32_t, V>* map, int32_t hashCode, V* value)
{
    *value = nullptr;
    return Dictionary_TryGetValue(map, hashCode, value);
}
} // namespace

Typeset_MaterialReferenceManager* MaterialReferenceManager_get_instance()
{
    // The statics are read only after the class has been initialised.
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_MaterialReferenceManager));
    Typeset_MaterialReferenceManager_StaticFields* statics = VO2ROD_STATICS(Typeset_MaterialReferenceManager);
    if (statics->s_Instance == nullptr)
    {
        // NewObject and Ctor are separate steps here: the object has no usable look-ups until Ctor
        // has run.
        statics->s_Instance = vo2rod_collections::NewObject<Manager>(VO2ROD_CLASS(Typeset_MaterialReferenceManager));
        Ctor(statics->s_Instance);
    }
    return statics->s_Instance;
}

void MaterialReferenceManager_AddFontAsset(Typeset_TYP_FontAsset* fontAsset)
{
    Manager* self = Instance();
    const Typeset_TYP_Asset& asset = fontAsset->base;
    // Adding the same font twice does nothing the second time. Without this test the second add
    // would raise the duplicate-key error.
    if (Dictionary_ContainsKey(self->m_FontAssetReferenceLookup, asset.hashCode))
        return;
    Dictionary_Add(self->m_FontAssetReferenceLookup, asset.hashCode, fontAsset);
    // The material goes in under its own materialHashCode, not under the font's hashCode, so a
    // font and its material are found by different hashes.
    Dictionary_Add(self->m_FontMaterialReferenceLookup, asset.materialHashCode, asset.material);
}

void MaterialReferenceManager_AddSpriteAsset(Typeset_TYP_SpriteAsset* spriteAsset)
{
    // Under its own hash, a hash of 0 stays 0.
    MaterialReferenceManager_AddSpriteAsset(spriteAsset->base.hashCode, spriteAsset);
}

// The hash given here, not the one stored in the asset, is the key for both the asset and its
// material. If the hash is taken, the function returns before touching either dictionary or the
// asset.
void MaterialReferenceManager_AddSpriteAsset(int32_t hashCode, Typeset_TYP_SpriteAsset* spriteAsset)
{
    Manager* self = Instance();
    if (Dictionary_ContainsKey(self->m_SpriteAssetReferenceLookup, hashCode))
        return;
    Dictionary_Add(self->m_SpriteAssetReferenceLookup, hashCode, spriteAsset);
    Dictionary_Add(self->m_FontMaterialReferenceLookup, hashCode, spriteAsset->base.material);
    // Contains looks a sprite asset up by the hash stored in it. An asset with hash 0 added under
    // 123 therefore gets 123, and Contains finds it afterwards.
    if (spriteAsset->base.hashCode == 0)
        spriteAsset->base.hashCode = hashCode;
}

// There is no presence test here, unlike in the gradient add below. A caller that may repeat a
// hash has to ask TryGetMaterial first.
void MaterialReferenceManager_AddFontMaterial(int32_t hashCode, VuruzEngine_Material* material)
{
    Dictionary_Add(Instance()->m_FontMaterialReferenceLookup, hashCode, material);
}

// The first gradient under a hash stays. A later one with the same hash is ignored without an
// error.
void MaterialReferenceManager_AddColorGradientPreset(int32_t hashCode, Typeset_TYP_ColorGradient* gradient)
{
    Manager* self = Instance();
    if (!Dictionary_ContainsKey(self->m_ColorGradientReferenceLookup, hashCode))
        Dictionary_Add(self->m_ColorGradientReferenceLookup, hashCode, gradient);
}

// Compares hashes, not pointers: a different font object with the same hashCode also gives true.
bool MaterialReferenceManager_Contains(Typeset_TYP_FontAsset* fontAsset)
{
    return Dictionary_ContainsKey(Instance()->m_FontAssetReferenceLookup, fontAsset->base.hashCode);
}

bool MaterialReferenceManager_Contains(Typeset_TYP_SpriteAsset* spriteAsset)
{
    return Dictionary_ContainsKey(Instance()->m_SpriteAssetReferenceLookup, spriteAsset->base.hashCode);
}

bool MaterialReferenceManager_TryGetFontAsset(int32_t hashCode, Typeset_TYP_FontAsset** fontAsset)
{
    return TryGet(Instance()->m_FontAssetReferenceLookup, hashCode, fontAsset);
}

bool MaterialReferenceManager_TryGetSpriteAsset(int32_t hashCode, Typeset_TYP_SpriteAsset** spriteAsset)
{
    return TryGet(Instance()->m_SpriteAssetReferenceLookup, hashCode, spriteAsset);
}

bool MaterialReferenceManager_TryGetColorGradientPreset(int32_t hashCode, Typeset_TYP_ColorGradient** gradient)
{
    return TryGet(Instance()->m_ColorGradientReferenceLookup, hashCode, gradient);
}

// Finds materials from all routes: those of fonts under their material hash, those of sprite
// assets under the asset's hash, and those added by AddFontMaterial.
bool MaterialReferenceManager_TryGetMaterial(int32_t hashCode, VuruzEngine_Material** material)
{
    return TryGet(Instance()->m_FontMaterialReferenceLookup, hashCode, material);
}

void MaterialReferenceManager_ResetForTests()
{
    // Initialising the class first means the static is cleared after the initialiser has run, not
    // before it. The dictionaries go with the instance, as nothing else here refers to them.
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_MaterialReferenceManager));
    VO2ROD_STATICS(Typeset_MaterialReferenceManager)->s_Instance = nullptr;
}

namespace
{
// The overloads under names of their own.
void AddSprite(Typeset_TYP_SpriteAsset* spriteAsset) { MaterialReferenceManager_AddSpriteAsset(spriteAsset); }
// An overloaded name alone does not say which function is meant, so the method table below is
// given these single-signature wrappers.
void AddSpriteUnder(int32_t hashCode, Typeset_TYP_SpriteAsset* spriteAsset)
{
    MaterialReferenceManager_AddSpriteAsset(hashCode, spriteAsset);
}
bool ContainsFont(Typeset_TYP_FontAsset* fontAsset) { return MaterialReferenceManager_Contains(fontAsset); }
bool ContainsSprite(Typeset_TYP_SpriteAsset* spriteAsset) { return MaterialReferenceManager_Contains(spriteAsset); }
} // namespace

// Joins adjacent string literals, so the value must be a literal too:
// VUZ_LOOKUP("Typeset.TYP_FontAsset") ends in "<System.Int32,Typeset.TYP_FontAsset>".
#define VUZ_LOOKUP(value) "System.Collections.Generic.Dictionary`2<System.Int32," value ">"

// The type strings must agree with the C++ fields and signatures they describe, so a changed
// parameter has to be changed in both places.
VO2ROD_CLASS_BEGIN(Typeset_MaterialReferenceManager, VUZ_TYPESET_IMAGE, "Typeset", "MaterialReferenceManager",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    const uint32_t field = kFieldAttrPrivate;
    VO2ROD_FIELD(m_FontMaterialReferenceLookup, VUZ_LOOKUP("VuruzEngine.Material"), field);
    VO2ROD_FIELD(m_FontAssetReferenceLookup, VUZ_LOOKUP("Typeset.TYP_FontAsset"), field);
    VO2ROD_FIELD(m_SpriteAssetReferenceLookup, VUZ_LOOKUP("Typeset.TYP_SpriteAsset"), field);
    VO2ROD_FIELD(m_ColorGradientReferenceLookup, VUZ_LOOKUP("Typeset.TYP_ColorGradient"), field);
    VO2ROD_STATIC_FIELD(Typeset_MaterialReferenceManager_StaticFields, s_Instance, "Typeset.MaterialReferenceManager",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // Methods with these flags are static: their C++ functions take no self, whereas Ctor above
    // does.
    const uint32_t method = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_instance", MaterialReferenceManager_get_instance, "Typeset.MaterialReferenceManager", "",
                  method | kMethodAttrSpecialName);
    VO2ROD_METHOD("AddFontAsset", MaterialReferenceManager_AddFontAsset, "System.Void", "Typeset.TYP_FontAsset", method);
    VO2ROD_METHOD("AddSpriteAsset", AddSprite, "System.Void", "Typeset.TYP_SpriteAsset", method);
    VO2ROD_METHOD("AddSpriteAsset", AddSpriteUnder, "System.Void", "System.Int32,Typeset.TYP_SpriteAsset", method);
    VO2ROD_METHOD("AddFontMaterial", MaterialReferenceManager_AddFontMaterial, "System.Void",
                  "System.Int32,VuruzEngine.Material", method);
    VO2ROD_METHOD("AddColorGradientPreset", MaterialReferenceManager_AddColorGradientPreset, "System.Void",
                  "System.Int32,Typeset.TYP_ColorGradient", method);
    VO2ROD_METHOD("Contains", ContainsFont, "System.Boolean", "Typeset.TYP_FontAsset", method);
    VO2ROD_METHOD("Contains", ContainsSprite, "System.Boolean", "Typeset.TYP_SpriteAsset", method);
    // The trailing & marks a by-reference parameter, matching the pointer to a pointer in the C++
    // signature.
    VO2ROD_METHOD("TryGetFontAsset", MaterialReferenceManager_TryGetFontAsset, "System.Boolean",
                  "System.Int32,Typeset.TYP_FontAsset&", method);
    VO2ROD_METHOD("TryGetSpriteAsset", MaterialReferenceManager_TryGetSpriteAsset, "System.Boolean",
                  "System.Int32,Typeset.TYP_SpriteAsset&", method);
    VO2ROD_METHOD("TryGetColorGradientPreset", MaterialReferenceManager_TryGetColorGradientPreset, "System.Boolean",
                  "System.Int32,Typeset.TYP_ColorGradient&", method);
    VO2ROD_METHOD("TryGetMaterial", MaterialReferenceManager_TryGetMaterial, "System.Boolean",
                  "System.Int32,VuruzEngine.Material&", method);
VO2ROD_CLASS_END()
#undef VUZ_LOOKUP
