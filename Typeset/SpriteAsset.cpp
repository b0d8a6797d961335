/*
 * Finds sprites by name hash or character code in one sheet and, on request, in its fallback
 * sheets. Each asset keeps two tables from key to position in spriteInfoList, built at the first
 * look-up. Both public searches run through SearchFrom, which takes the look-up function that
 * picks the table, and then descends through SearchOne and SearchList. The descent records visited
 * sheets in one static list that SearchFrom clears, so a search must not be started while another
 * is still running. The class definition at the end gives the runtime the managed names of the
 * fields and methods.
 */
#include "Typeset/SpriteAsset.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/Settings.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/TextUtilities.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"
#include "VuruzEngine/CoreModule/Shader.h"

typedef Typeset_TYP_SpriteAsset SpriteAsset;
typedef ManagedDictionary<int32_t, int32_t> IndexTable;

namespace
{
// Runs the class initialiser before handing out the static fields, so code here reaches them
// through this function and not through the macro directly.
Typeset_TYP_SpriteAsset_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_SpriteAsset));
    return VO2ROD_STATICS(Typeset_TYP_SpriteAsset);
}

// The list is created at first use and again after ResetForTests has dropped it. It is shared by
// all searches and holds instance IDs, not references.
ManagedList<int32_t>* Searched()
{
    Typeset_TYP_SpriteAsset_StaticFields* statics = Statics();
    if (statics->searchedSpriteAssets == nullptr)
        statics->searchedSpriteAssets = List_New<int32_t>(16);
    return statics->searchedSpriteAssets;
}

// The result of TryGetValue decides, not the value left in index: a miss may leave the default 0
// there, which is also the position of the first sprite.
int32_t IndexIn(IndexTable* table, int32_t key)
{
    int32_t index = -1;
    return Dictionary_TryGetValue(table, key, &index) ? index : -1;
}

// The shape shared by the hash and the character code look-ups, so that one search routine serves
// both kinds of key.
typedef int32_t (*LookUp)(SpriteAsset*, int32_t);

// Declared ahead because SearchList and SearchOne call each other.
SpriteAsset* SearchOne(SpriteAsset* asset, int32_t key, bool includeFallbacks, int32_t* spriteIndex, LookUp lookUp);

// Tries the entries in list order, each with its own fallbacks before the next entry. With a list
// of A and B, where A falls back to C, the order is A, C, B.
SpriteAsset* SearchList(ManagedList<SpriteAsset*>* list, int32_t key, bool includeFallbacks, int32_t* spriteIndex,
                        LookUp lookUp)
{
    ManagedList<int32_t>* searched = Searched();
    const int32_t count = List_get_Count(list);
    for (int32_t i = 0; i < count; ++i)
    {
        SpriteAsset* entry = List_get_Item(list, i);
        // Empty slots in a fallback list are allowed and passed over.
        if (entry == nullptr)
            continue;
        const int32_t id = TYP_Asset_InstanceID(entry);
        // A recorded sheet is skipped, which ends cycles: if A falls back to B and B back to A,
        // the second visit to A stops here.
        if (List_Contains(searched, id))
            continue;
        // Recorded before the descent, so that a sheet reached again from its own fallbacks is
        // already known.
        List_Add(searched, id);
        if (SpriteAsset* found = SearchOne(entry, key, includeFallbacks, spriteIndex, lookUp))
            return found;
    }
    *spriteIndex = -1;
    return nullptr;
}

// Looks in the sheet's own table first and goes to its fallbacks only on a miss. The asset is used
// without a null check, so callers pass one they have already tested.
SpriteAsset* SearchOne(SpriteAsset* asset, int32_t key, bool includeFallbacks, int32_t* spriteIndex, LookUp lookUp)
{
    *spriteIndex = lookUp(asset, key);
    if (*spriteIndex != -1)
        return asset;
    if (includeFallbacks && asset->fallbackSpriteAssets != nullptr && List_get_Count(asset->fallbackSpriteAssets) > 0)
        return SearchList(asset->fallbackSpriteAssets, key, includeFallbacks, spriteIndex, lookUp);
    *spriteIndex = -1;
    return nullptr;
}

// Entry point of each search. The index written belongs to the returned sheet, which need not be
// the one passed in: if only the default sheet holds the key, at position 4, the result is the
// default sheet with index 4.
SpriteAsset* SearchFrom(SpriteAsset* asset, int32_t key, bool includeFallbacks, int32_t* spriteIndex, LookUp lookUp)
{
    *spriteIndex = -1;
    // Without a usable starting asset the search ends at once with null and -1; the default sheet
    // is not consulted.
    if (!TYP_Asset_Alive(asset))
        return nullptr;
    *spriteIndex = lookUp(asset, key);
    if (*spriteIndex != -1)
        return asset;
    // Reset only after the asset's own table has missed, so a direct hit costs one table look-up
    // and leaves the list alone.
    ManagedList<int32_t>* searched = Searched();
    List_Clear(searched);
    // The starting sheet has just been searched, so its ID goes in first and a fallback chain that
    // leads back to it passes it over.
    List_Add(searched, TYP_Asset_InstanceID(asset));
    if (includeFallbacks)
    {
        // A sheet with fallbacks of its own never falls through to the settings' default sheet.
        if (asset->fallbackSpriteAssets != nullptr && List_get_Count(asset->fallbackSpriteAssets) > 0)
            return SearchList(asset->fallbackSpriteAssets, key, includeFallbacks, spriteIndex, lookUp);
        SpriteAsset* fallback = TYP_Settings_get_defaultSpriteAsset();
        if (fallback != nullptr)
            return SearchOne(fallback, key, includeFallbacks, spriteIndex, lookUp);
    }
    *spriteIndex = -1;
    return nullptr;
}

// Only the base part is set up. The tables and lists stay null, which is why the functions here
// test them before use.
void Ctor(SpriteAsset* self)
{
    TYP_Asset_ctor(&self->base);
}
} // namespace

Typeset_TYP_SpriteAsset* TYP_SpriteAsset_New()
{
    // As the engine makes assets, so that the native object exists before the constructor runs.
    return ScriptableObject_CreateInstance<SpriteAsset>();
}

// Stores list positions, so inserting, removing or reordering sprites makes the tables stale until
// this is called again. Existing tables are emptied and reused.
void TYP_SpriteAsset_UpdateLookupTables(Typeset_TYP_SpriteAsset* self)
{
    if (self->nameLookup == nullptr)
        self->nameLookup = Dictionary_New<int32_t, int32_t>();
    else
        Dictionary_Clear(self->nameLookup);
    if (self->unicodeLookup == nullptr)
        self->unicodeLookup = Dictionary_New<int32_t, int32_t>();
    else
        Dictionary_Clear(self->unicodeLookup);
    // Without a list the tables are left empty but not null, so later look-ups answer -1 instead
    // of trying to build them again.
    if (self->spriteInfoList == nullptr)
        return;
    const int32_t count = List_get_Count(self->spriteInfoList);
    for (int32_t i = 0; i < count; ++i)
    {
        const Typeset_TYP_Sprite* sprite = List_get_Item(self->spriteInfoList, i);
        // Add raises an error on a key that is already present, hence the test. If the sprites at
        // positions 2 and 5 share a hash, the table keeps 2.
        if (!Dictionary_ContainsKey(self->nameLookup, sprite->hashCode))
            Dictionary_Add(self->nameLookup, sprite->hashCode, i);
        // Tested apart from the name, so a sprite whose name hash is already taken can still be
        // found by its code.
        if (!Dictionary_ContainsKey(self->unicodeLookup, sprite->unicode))
            Dictionary_Add(self->unicodeLookup, sprite->unicode, i);
    }
}

// A missing name table triggers a build of both tables, so the first look-up of either kind
// prepares the other as well.
int32_t TYP_SpriteAsset_GetSpriteIndexFromHashcode(Typeset_TYP_SpriteAsset* self, int32_t hashCode)
{
    if (self->nameLookup == nullptr)
        TYP_SpriteAsset_UpdateLookupTables(self);
    return IndexIn(self->nameLookup, hashCode);
}

int32_t TYP_SpriteAsset_GetSpriteIndexFromUnicode(Typeset_TYP_SpriteAsset* self, int32_t unicode)
{
    if (self->unicodeLookup == nullptr)
        TYP_SpriteAsset_UpdateLookupTables(self);
    return IndexIn(self->unicodeLookup, unicode);
}

// Hashes the name and looks the hash up, so it finds a sprite only if its stored hashCode came
// from the same hash function. The text itself is not compared.
int32_t TYP_SpriteAsset_GetSpriteIndexFromName(Typeset_TYP_SpriteAsset* self, ScriptingString* name)
{
    if (self->nameLookup == nullptr)
        TYP_SpriteAsset_UpdateLookupTables(self);
    return TYP_SpriteAsset_GetSpriteIndexFromHashcode(self, TYP_TextUtilities_ComputeHashCode(name));
}

// The index pointer must be valid: it is written on a miss too.
Typeset_TYP_SpriteAsset* TYP_SpriteAsset_SearchForSpriteByUnicode(Typeset_TYP_SpriteAsset* asset, int32_t unicode,
                                                                  bool includeFallbacks, int32_t* spriteIndex)
{
    return SearchFrom(asset, unicode, includeFallbacks, spriteIndex, &TYP_SpriteAsset_GetSpriteIndexFromUnicode);
}

Typeset_TYP_SpriteAsset* TYP_SpriteAsset_SearchForSpriteByHashCode(Typeset_TYP_SpriteAsset* asset, int32_t hashCode,
                                                                   bool includeFallbacks, int32_t* spriteIndex)
{
    return SearchFrom(asset, hashCode, includeFallbacks, spriteIndex, &TYP_SpriteAsset_GetSpriteIndexFromHashcode);
}

// Makes a new material at each call and keeps no reference to it, so a caller that needs it
// repeatedly should hold on to the result.
VuruzEngine_Material* TYP_SpriteAsset_GetDefaultMaterial(Typeset_TYP_SpriteAsset* self)
{
    // The property IDs have to be set up before the main texture's ID is asked for below.
    TYP_ShaderUtilities_InitPropertyIDs();
    VuruzEngine_Shader* shader = Shader_Find(scripting_string_new(kTYPSpriteShaderName));
    auto* material = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(material, shader);
    Material_SetTexture(material, TYP_ShaderUtilities_ID(kTYPShaderID_MainTex), self->spriteSheet);
    EngineObject_set_hideFlags(reinterpret_cast<VuruzEngine_Object*>(material), 1);
    return material;
}

// Loads the sheet once and again whenever the cached one is no longer alive. A load that yields
// null is not remembered as a failure: the next call tries again.
Typeset_TYP_SpriteAsset* TYP_SpriteAsset_get_resourcesSpriteAsset()
{
    Typeset_TYP_SpriteAsset_StaticFields* statics = Statics();
    if (!TYP_Asset_Alive(statics->s_ResourcesSpriteAsset))
        statics->s_ResourcesSpriteAsset =
            Resources_Load<SpriteAsset>(scripting_string_new(kTYPDefaultSpriteResourcePath));
    return statics->s_ResourcesSpriteAsset;
}

// Drops both static references; the next search and the next get_resourcesSpriteAsset set them up
// afresh.
void TYP_SpriteAsset_ResetForTests()
{
    Typeset_TYP_SpriteAsset_StaticFields* statics = Statics();
    statics->searchedSpriteAssets = nullptr;
    statics->s_ResourcesSpriteAsset = nullptr;
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_SpriteAsset, VUZ_TYPESET_IMAGE, "Typeset", "TYP_SpriteAsset", VO2ROD_DEF(Typeset_TYP_Asset),
                   kTypeAttrPublic | kTypeAttrSerializable)
    const char* indexTable = "System.Collections.Generic.Dictionary`2<System.Int32,System.Int32>";
    // The tables are kept out of the saved asset, since they can be rebuilt from spriteInfoList.
    const uint32_t table = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(unicodeLookup, indexTable, table);
    VO2ROD_FIELD(nameLookup, indexTable, table);
    VO2ROD_FIELD(spriteSheet, "VuruzEngine.Texture", kFieldAttrPublic);
    VO2ROD_FIELD(spriteInfoList, "System.Collections.Generic.List`1<Typeset.TYP_Sprite>", kFieldAttrPublic);
    VO2ROD_FIELD(fallbackSpriteAssets, "System.Collections.Generic.List`1<Typeset.TYP_SpriteAsset>", kFieldAttrPublic);
    (void)ListRecords<Typeset_TYP_Sprite*>::ListClass();
    (void)ListRecords<Typeset_TYP_SpriteAsset*>::ListClass();
    (void)ListRecords<int32_t>::ListClass();
    (void)DictionaryRecords<int32_t, int32_t>::DictionaryClass();
    typedef Typeset_TYP_SpriteAsset_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, searchedSpriteAssets, "System.Collections.Generic.List`1<System.Int32>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_ResourcesSpriteAsset, "Typeset.TYP_SpriteAsset", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t method = kMethodAttrPublic;
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", method | kMethodAttrSpecialName);
    VO2ROD_METHOD("UpdateLookupTables", TYP_SpriteAsset_UpdateLookupTables, "System.Void", "", method);
    VO2ROD_METHOD("GetSpriteIndexFromHashcode", TYP_SpriteAsset_GetSpriteIndexFromHashcode, "System.Int32",
                  "System.Int32", method);
    VO2ROD_METHOD("GetSpriteIndexFromUnicode", TYP_SpriteAsset_GetSpriteIndexFromUnicode, "System.Int32",
                  "System.Int32", method);
    VO2ROD_METHOD("GetSpriteIndexFromName", TYP_SpriteAsset_GetSpriteIndexFromName, "System.Int32", "System.String",
                  method);
    // The trailing & marks the index as a by-reference argument, matching the int32_t pointer of
    // the native function. The argument types must stay in step with the native parameters.
    VO2ROD_METHOD("SearchForSpriteByUnicode", TYP_SpriteAsset_SearchForSpriteByUnicode, "Typeset.TYP_SpriteAsset",
                  "Typeset.TYP_SpriteAsset,System.Int32,System.Boolean,System.Int32&", shared);
    VO2ROD_METHOD("SearchForSpriteByHashCode", TYP_SpriteAsset_SearchForSpriteByHashCode, "Typeset.TYP_SpriteAsset",
                  "Typeset.TYP_SpriteAsset,System.Int32,System.Boolean,System.Int32&", shared);
    VO2ROD_METHOD("GetDefaultMaterial", TYP_SpriteAsset_GetDefaultMaterial, "VuruzEngine.Material", "", method);
    VO2ROD_METHOD("get_resourcesSpriteAsset", TYP_SpriteAsset_get_resourcesSpriteAsset, "Typeset.TYP_SpriteAsset", "",
                  shared | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
